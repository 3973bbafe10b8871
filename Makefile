# The two commands a user needs: `make run` and `make test`. Both first
# install what the build needs and is missing (scripts/install-deps).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 30
MAKEFLAGS += --no-print-directory

.PHONY: all run test bench fuzz install deps configure clean package python windows test-windows \
	package-windows

# Builds the program, optimised.
all: configure
	cmake --build $(BUILD) --target brevane brevane_docs -j $(JOBS)

# Builds the program and starts it in the current directory.
run: all
	@./$(BUILD)/brevane

# Builds everything and runs every test, then says which were skipped and why.
test: configure
	cmake --build $(BUILD) -j $(JOBS)
	status=0; (cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) \
	  --output-junit tests.xml) || status=1; \
	  python3 scripts/skipped-tests $(BUILD)/tests.xml; exit $$status

# Builds the Python module in $(BUILD)/python, where pybind11 is installed:
# PYTHONPATH=$(BUILD)/python python3 -c "import brevane".
python: configure
	@grep -q '^BREVANE_HAVE_PYTHON_MODULE:INTERNAL=ON' $(BUILD)/CMakeCache.txt || \
	  { echo "make python: pybind11 or Python's headers are missing (Debian: pybind11-dev python3-dev)" >&2; exit 1; }
	cmake --build $(BUILD) --target brevane_python -j $(JOBS)

deps:
	@bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

# Builds and runs the benchmarks: the budget search, the registry at scale,
# the saved-state file and csv against cat and cp, and the Python module.
bench:
	@bash scripts/install-deps --bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBREVANE_BENCH=ON
	cmake --build $(BUILD)-bench --target search_bench registry_bench state_bench -j $(JOBS)
	./$(BUILD)-bench/bench/search_bench
	./$(BUILD)-bench/bench/registry_bench
	./$(BUILD)-bench/bench/state_bench
	@if grep -q '^BREVANE_HAVE_PYTHON_MODULE:INTERNAL=ON' $(BUILD)-bench/CMakeCache.txt; then \
	  cmake --build $(BUILD)-bench --target brevane_python brevane -j $(JOBS) >/dev/null && \
	  "$$(sed -n 's/^BREVANE_PYTHON_EXECUTABLE:INTERNAL=//p' $(BUILD)-bench/CMakeCache.txt)" \
	    bench/python_bench.py $(BUILD)-bench/python $(BUILD)-bench/brevane; \
	else echo "make bench: the Python module's figures are skipped: pybind11 not found"; fi

# Puts the program built by `make` and its manual page under PREFIX
# (/usr/local by default); builds nothing, so `sudo make install` leaves no
# file of root's in the build folder.
install:
	@test -x $(BUILD)/brevane || { echo "make install: build it first with 'make'" >&2; exit 1; }
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-package $(BUILD)-windows

# Builds the Debian packages brevane_0.1-1_amd64.deb and, where pybind11 is
# installed, python3-brevane_0.1-1_amd64.deb here, with Debian's build flags
# (hardening included) and the paths of a package (/usr).
package:
	@bash scripts/install-deps --package
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B $(BUILD)-package -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF -DBREVANE_LINE_EDITOR=ON -DBREVANE_STATIC_RUNTIME=OFF
	cmake --build $(BUILD)-package -j $(JOBS)
	cd $(BUILD)-package && cpack -G DEB
	cp $(BUILD)-package/brevane_*.deb .
	@if ls $(BUILD)-package/python3-brevane_*.deb >/dev/null 2>&1; then \
	  cp $(BUILD)-package/python3-brevane_*.deb .; \
	else echo "make package: python3-brevane is skipped: pybind11 not found (Debian: pybind11-dev python3-dev)"; fi

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS.
fuzz:
	bash fuzz/run $(FUZZ_SECONDS)

# Cross-builds build-windows/brevane.exe for 64-bit Windows with mingw-w64,
# statically linked (no DLL to ship).
windows:
	@bash scripts/install-deps --windows
	cmake -S . -B $(BUILD)-windows -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(BUILD)-windows --target brevane -j $(JOBS)

# Builds the Windows suite and runs it under wine, then the line editor at a
# console in tmux; one wine server is kept for the run and stopped after it.
# Four tests at a time: with fifteen, wine once failed to start one. Even
# so it once ended a test at its start, in 0.03 s and with no output: a test
# that fails is run once more, and one that fails twice fails the suite.
test-windows: windows
	cmake --build $(BUILD)-windows -j $(JOBS)
	scripts/wine-run --start-server $(BUILD)-windows/brevane.exe
	status=0; \
	  (cd $(BUILD)-windows && ctest --output-on-failure --no-tests=error -j 4 --repeat until-pass:2 \
	    --output-junit tests.xml) || status=1; \
	  python3 scripts/skipped-tests $(BUILD)-windows/tests.xml; \
	  python3 tests/program/windows_console_test.py $(BUILD)-windows/brevane.exe || \
	    { [ $$? -eq 77 ] || status=1; }; \
	  scripts/wine-run --stop-server $(BUILD)-windows/brevane.exe; exit $$status

# Builds brevane-0.1-windows-x86_64.zip here: the program, its manual as a
# page and the licence.
package-windows: windows
	cmake --build $(BUILD)-windows --target package_windows -j $(JOBS)
	cp $(BUILD)-windows/brevane-*-windows-x86_64.zip .
