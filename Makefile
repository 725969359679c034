# Thin wrapper over CMake. `make play` and `make test` are the two commands of the README.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_FRAMES  ?= 100000
JOBS       ?= $(shell nproc)
GEN        := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CTEST_ENV  := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null STORMWING_NO_ADS=1 \
              STORMWING_CACHE_DIR=$(CURDIR)/$(BUILD)/test-cache \
              ASAN_OPTIONS=abort_on_error=1 \
              LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
              UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

WEB_BUILD  ?= build-web
HOST       ?= 127.0.0.1
PORT       ?= 8080
TLS        ?=

.PHONY: deps deps-web configure build play test test-fast asan asan-build soak fuzz bench format clean \
        web serve web-test

deps:
	@bash tools/install-deps.sh

deps-web:
	@bash tools/install-deps.sh web

configure: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Starts the game in a window (or the headless runner when there is no display).
play: build
	@$(BUILD)/stormwing play $(ARGS)

# Every test, then the same suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# then the long soak on that build and a bounded fuzz run of the scene loader.
test: build
	@cd $(BUILD) && env $(CTEST_ENV) ctest --output-on-failure -j$(JOBS) --timeout 300
	@$(MAKE) --no-print-directory asan
	@$(MAKE) --no-print-directory soak
	@$(MAKE) --no-print-directory fuzz
	@$(MAKE) --no-print-directory web-test

test-fast: build
	@cd $(BUILD) && env $(CTEST_ENV) ctest --output-on-failure -j$(JOBS) --timeout 300

asan: asan-build
	@cd $(ASAN_BUILD) && env $(CTEST_ENV) ctest --output-on-failure -j$(JOBS) --timeout 600

asan-build: deps
	@cmake -S . -B $(ASAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DSW_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

# Every scene and mission under random input for SOAK_FRAMES frames each, sanitizers on.
soak: asan-build
	@cd $(ASAN_BUILD) && { env $(CTEST_ENV) SW_SOAK_FRAMES=$(SOAK_FRAMES) ctest -R '^EveryScene/Soak\.' \
	  --output-on-failure -j$(JOBS) --timeout 1500 -V >soak.log 2>&1; s=$$?; \
	  grep -E "soak scene|tests passed|Failed|ERROR|runtime error" soak.log; exit $$s; }

# The scene loader's fuzz target (clang + libFuzzer + sanitizers) for FUZZ_SECONDS on the
# real scenes; a crash fails and keeps its input in tests/fuzz/crashes/.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
	  -DSW_FUZZ=ON -DSW_TESTS=OFF -DSW_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_scene
	@bash tools/run-fuzz.sh $(FUZZ_BUILD)/fuzz_scene $(FUZZ_SECONDS) $(JOBS)

# The game for a phone's browser (WebAssembly + WebGL2) in $(WEB_BUILD)/site.
web: deps-web
	@bash tools/web/build.sh $(WEB_BUILD) $(JOBS)

# Serves the web build: `make serve` on this machine, `make serve HOST=0.0.0.0 TLS=1` for a phone.
serve:
	@python3 tools/web/serve.py --dir $(WEB_BUILD)/site --host $(HOST) --port $(PORT) $(if $(TLS),--tls)

# The web build's tests in headless chromium, driven through touches and the emulated sensor.
web-test: web
	@python3 tests/web/run.py --site $(WEB_BUILD)/site

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
