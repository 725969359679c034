# Thin wrapper over CMake. `make play` and `make test` are the two commands of the README.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
GEN        := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CTEST_ENV  := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null STORMWING_NO_ADS=1 \
              ASAN_OPTIONS=abort_on_error=1 \
              LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
              UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build play test test-fast asan bench format clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Starts the game in a window (or the headless runner when there is no display).
play: build
	@$(BUILD)/stormwing play $(ARGS)

# Every test, then the same suite again under AddressSanitizer + UndefinedBehaviorSanitizer.
test: build
	@cd $(BUILD) && env $(CTEST_ENV) ctest --output-on-failure -j$(JOBS) --timeout 300
	@$(MAKE) --no-print-directory asan

test-fast: build
	@cd $(BUILD) && env $(CTEST_ENV) ctest --output-on-failure -j$(JOBS) --timeout 300

asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DSW_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && env $(CTEST_ENV) ctest --output-on-failure -j$(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD)
