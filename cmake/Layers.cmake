# What each folder of src/ may use, as doc/ARCHITECTURE.md draws it: a row
# per folder, naming the folders it stands on directly. Its library links
# their libraries (brevane_library below), and its files include the headers
# of their own folder and of every folder they reach down this table, and no
# others: scripts/check-layers holds every include of src/ against it. A
# folder written FOLDER@FILE is used by that one file alone.
set(brevane_uses_platform "")
set(brevane_uses_data platform)
set(brevane_uses_search data)
set(brevane_uses_state data)
set(brevane_uses_registry search state)
set(brevane_uses_report registry)
set(brevane_uses_console report)
# The command line starts the console (main.cpp) and uses nothing else of it.
set(brevane_uses_cli console@main.cpp report)
# The Python module stands on the engine alone: no front end, no report.
set(brevane_uses_python registry)

# The folders `folder` stands on, directly or through others, into `out`.
function(brevane_layers_below out folder)
  set(below "")
  set(pending ${brevane_uses_${folder}})
  list(TRANSFORM pending REPLACE "@.*" "")
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      set(more ${brevane_uses_${next}})
      list(TRANSFORM more REPLACE "@.*" "")
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} ${below} PARENT_SCOPE)
endfunction()
