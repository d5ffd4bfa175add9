# Entry points for users and CI. Everything goes through CMake; this file only
# installs what is missing, configures and runs.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
OUT       ?= out

.PHONY: setup configure build run test test-release test-sanitize test-tsan viewer bench \
        bench-ratio clean memcheck fuzz-build fuzz fuzz-merge

setup:
	@bash scripts/install-deps.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Runs the cross-check harness in a folder of its own, where it writes its text files.
run: build
	@mkdir -p $(OUT)
	@cd $(OUT) && ../$(BUILD)/harness/Pellinor $(ARGS)

# Starts the viewer window; its text files go to $(OUT). Its standard output is
# the decimal allocation trace, gigabytes per pass: it goes to VIEWER_TRACE
# (relative to $(OUT)), /dev/null unless set.
VIEWER_TRACE ?= /dev/null
viewer: build
	@mkdir -p $(OUT)
	@cd $(OUT) && ../$(BUILD)/viewer/Quorvane $(ARGS) >$(VIEWER_TRACE)

test: test-release test-sanitize test-tsan

test-release: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# except the tests labelled no_sanitize (valgrind runs, the headless program's
# whole pass) and the two draw-pass tests that compute whole 500 x 250 passes
# (one of them two): about 12 minutes each under the sanitizers on this
# project's machine, close to their 15-minute limit. They run in test-release;
# the sanitizer run keeps the draw pass's shorter tests and the pixel tests.
SANITIZE_EXCLUDE ?= ^DrawPassTest[.](WholePassMatchesAnExactModelOfTheTruncatedIteration|PaintDuringAPassRunsACompleteNestedPassThenTheOuterOneResumes)$$
test-sanitize: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -LE no_sanitize -E '$(SANITIZE_EXCLUDE)'

# The tests that run Pellinor's walk on several threads (in process and as
# programs), under ThreadSanitizer, in a build of their own; the kernels'
# comparison among them runs one thread only and is left out.
TSAN_TESTS ?= ^(ParallelWalk|StoppedRun|Program)[.]
TSAN_EXCLUDE ?= WordKernelsAndDigitAlgorithmsWriteTheSame
test-tsan: setup
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE_THREAD=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target harness_tests
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)' -E '$(TSAN_EXCLUDE)'

# Short runs of both programs under valgrind memcheck: no leak, no invalid access,
# no use of uninitialised memory (the tests labelled "valgrind").
memcheck: build
	@cd $(BUILD) && ctest --output-on-failure -L valgrind

# The libFuzzer targets of the decimal library (clang, with ASan and UBSan), in a
# build of their own.
fuzz-build: setup
	@cmake -S tests/fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS seconds from its saved corpus; fails on
# the first fault, leaving the reproducer in $(FUZZ_BUILD)/artifacts/.
fuzz: fuzz-build
	@bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Adds what the last fuzz run found, as far as it reaches new edges, to the
# saved corpus in tests/fuzz/corpus/.
fuzz-merge: fuzz-build
	@bash scripts/fuzz-merge.sh $(FUZZ_BUILD)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Pellinor's whole run, on all processors and on one, against the baseline
# of the bare exact iteration (bench/ratio.sh): three times and two ratios.
bench-ratio: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks Pellinor
	@bash bench/ratio.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
