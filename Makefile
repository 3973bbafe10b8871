# The two commands a user needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test bench fuzz install configure clean

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

# Builds the program, optimised, and starts it in the current directory.
run: configure
	cmake --build $(BUILD) --target brevane -j $(JOBS)
	@./$(BUILD)/brevane

# Builds everything and runs every test.
test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Builds and runs the benchmarks: the budget search, and the registry at scale.
bench:
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBREVANE_TESTS=OFF -DBREVANE_BENCH=ON >/dev/null
	cmake --build $(BUILD)-bench --target search_bench registry_bench -j $(JOBS)
	./$(BUILD)-bench/bench/search_bench
	./$(BUILD)-bench/bench/registry_bench

# Puts brevane on the PATH (PREFIX=/usr/local by default).
PREFIX ?= /usr/local
install: configure
	cmake --build $(BUILD) --target brevane -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-bench

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 30).
FUZZ_SECONDS ?= 30
fuzz:
	bash fuzz/run $(FUZZ_SECONDS)
