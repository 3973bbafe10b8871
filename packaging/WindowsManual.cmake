# The Windows manual: the manual page with its Windows text (groff -rW1) as
# one HTML page, declared UTF-8.
#   cmake -DGROFF=groff -DPAGE=doc/brevane.1 -DOUT=brevane.html -P WindowsManual.cmake
execute_process(COMMAND ${GROFF} -man -Thtml -P-l -rW1 ${PAGE}
                OUTPUT_VARIABLE html RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff could not make the Windows manual: ${failed}")
endif()
string(REPLACE "charset=US-ASCII" "charset=UTF-8" html "${html}")
file(WRITE ${OUT} "${html}")
