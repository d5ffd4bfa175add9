# Entry points for users and CI. Everything goes through CMake; this file only
# installs what is missing, configures, builds and runs. `make` alone prints the help.
SHELL     := /bin/bash
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# make bench-ratio: how many interleaved rounds, and the processor of the pinned runs.
ROUNDS    ?= 5
BENCH_CPU ?= 0
# Where runs go: each run gets a folder of its own under OUT_ROOT unless OUT names one.
# The recipes read them (and REPORT_IN) from the environment, quoted, so that a path may
# hold blanks, quotes or dollars: their values are taken as written, never expanded by make.
OUT_ROOT  ?= out
OUT       ?=
override OUT_ROOT := $(value OUT_ROOT)
override OUT := $(value OUT)
export OUT_ROOT OUT

# Builds print their progress and errors, not make's directory changes.
# $(call cmake_build,FOLDER[,--target NAME])
cmake_build = cmake --build $(1) -j $(JOBS) $(2) -- --no-print-directory

# The Windows build: cross-compiled with MinGW-w64 against libraries that
# scripts/windows-deps.sh builds once per machine, run and tested under Wine.
WIN_BUILD ?= build-windows
WIN_DIST  ?= dist/windows
win_deps  = $$(bash scripts/windows-deps.sh)
# A heap per thread, given each time: a build folder configured while its
# default was off would otherwise keep the one shared heap.
WINDOWS_THREAD_HEAPS ?= ON
win_configure = cmake -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DWINDOWS_DEPS=$$deps \
	-DWINDOWS_THREAD_HEAPS=$(WINDOWS_THREAD_HEAPS) >/dev/null

.DEFAULT_GOAL := help
.PHONY: help setup setup-run configure configure-run build build-tests run viewer test test-release test-sanitize test-tsan \
        build-sanitize test-under-load \
        bench bench-ratio clean memcheck fuzz-build fuzz fuzz-merge windows test-windows

help:
	@echo "make run          build Pellinor and walk the grid in a new folder out/pellinor-<date-time>/"
	@echo "                  (ARGS=499: first column; OUT=folder: run there, appending to its files)"
	@echo "make report       the laboratory report of the latest run: its folder's report/index.html"
	@echo "                  (REPORT_IN=folder: another run's folder)"
	@echo "make study        build pellinor-study and run a study in out/study-<date-time>/ (ARGS=\"--rounds 3000 ...\")"
	@echo "make viewer       build Quorvane and open its window; files in out/quorvane-<date-time>/"
	@echo "make test         install the test tools, build, run every test (release, ASan/UBSan, TSan,"
	@echo "                  then the Windows build's under Wine)"
	@echo "make test-release only the release suite;  make test-sanitize  only the sanitizer suite"
	@echo "make test-tsan    the tests of code that runs on several threads, under ThreadSanitizer"
	@echo "make test-under-load  the window tests (release, ASan, Windows) while stress-ng keeps every processor busy"
	@echo "make bench        the benchmarks, in a scratch folder that is removed afterwards"
	@echo "make bench-ratio  Pellinor's whole run, one processor against the rational peer, all against the"
	@echo "                  write floor and the peer on as many threads; Quorvane's headless pass, the"
	@echo "                  processor time of all workers against one's (ROUNDS=5 interleaved, medians)"
	@echo "make memcheck     short runs of both programs under valgrind memcheck"
	@echo "make fuzz         the libFuzzer targets for FUZZ_SECONDS each;  make fuzz-merge  keep new finds"
	@echo "make windows      Pellinor.exe and Quorvane.exe (static) in $(WIN_DIST)/, cross-built with MinGW-w64"
	@echo "make test-windows the Windows build's tests under Wine (unit suites, outputs, the window)"
	@echo "make build        build the programs in $(BUILD)/ (their tests too once make test installed GoogleTest)"
	@echo "make build-tests  install the test tools, build the programs and their tests in $(BUILD)/"
	@echo "make clean        remove the build folders (not out/)"
	@echo "make help         this list"

# What building and running the programs need.
setup-run:
	@bash scripts/install-deps.sh run

# That, plus the test suite's, the benchmarks' and the fuzzers' tools.
setup:
	@bash scripts/install-deps.sh test

configure-run: setup-run
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

# Building installs what the programs need; the tests are built with them once
# their tools are there (CMakeLists.txt leaves them out without GoogleTest).
build: configure-run
	@$(call cmake_build,$(BUILD))

# The programs, their tests and the benchmarks' library, with the test tools.
build-tests: configure
	@$(call cmake_build,$(BUILD))

run: configure-run
	@$(call cmake_build,$(BUILD),--target Pellinor)
	@REPORT_HINT=1 bash scripts/run-in-folder.sh pellinor "$$OUT_ROOT" "$$OUT" $(BUILD)/harness/Pellinor $(ARGS)

# The viewer's standard output is the decimal allocation trace, gigabytes per pass:
# it goes to VIEWER_TRACE (relative to the run's folder), /dev/null unless set.
VIEWER_TRACE ?= /dev/null
viewer: configure-run
	@$(call cmake_build,$(BUILD),--target Quorvane)
	@STDOUT_TO=$(VIEWER_TRACE) bash scripts/run-in-folder.sh quorvane "$$OUT_ROOT" "$$OUT" \
	 $(BUILD)/viewer/Quorvane $(ARGS)

# The laboratory report of a run (the latest unless REPORT_IN names a run's folder):
# index.html with its pictures and CSV files in REPORT_IN/report/.
ifeq ($(origin REPORT_IN),undefined)
REPORT_IN := $(OUT_ROOT)/pellinor-latest
else
override REPORT_IN := $(value REPORT_IN)
endif
export REPORT_IN
.PHONY: report
report: configure-run
	@$(call cmake_build,$(BUILD),--target pellinor-report)
	@$(BUILD)/report/pellinor-report "$$REPORT_IN"

# A study (the laboratory's own unless ARGS says otherwise) in a new folder
# under OUT_ROOT, then its page.
.PHONY: study
study: configure-run
	@$(call cmake_build,$(BUILD),--target pellinor-study pellinor-report)
	@mkdir -p $(OUT_ROOT) && folder=$(OUT_ROOT)/study-$$(date +%Y%m%d-%H%M%S) && \
	 $(BUILD)/study/pellinor-study --out $$folder $(ARGS) && $(BUILD)/report/pellinor-report $$folder

# The Windows stage comes last: on a fresh machine it first builds the Windows
# libraries into their cache (scripts/windows-deps.sh), later runs reuse them.
test: test-release test-sanitize test-tsan test-windows

test-release: build-tests
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# except the tests labelled no_sanitize (valgrind runs, the headless program's
# whole pass). SANITIZE_EXCLUDE (a ctest -E pattern, empty by default) can
# leave out more.
SANITIZE_EXCLUDE ?=
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-sanitize: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@$(call cmake_build,$(ASAN_BUILD))

test-sanitize: build-sanitize
	@cd $(ASAN_BUILD) && $(SANITIZE_ENV) \
		ctest --output-on-failure -j $(JOBS) -LE no_sanitize $(if $(SANITIZE_EXCLUDE),-E '$(SANITIZE_EXCLUDE)')

# The window tests (label "display": real use with and without openbox, the smoke
# tests, the in-process window tests) of the release and the ASan/UBSan builds, while
# stress-ng keeps every processor busy. Not part of `make test`.
test-under-load: build-tests build-sanitize windows
	@$(SANITIZE_ENV) bash scripts/test-under-load.sh $(BUILD) $(ASAN_BUILD) $(JOBS) $(WIN_BUILD)

# The tests labelled "threads" (code that runs on several threads) under
# ThreadSanitizer, in a build of their own; a data race fails them.
test-tsan: setup
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE_THREAD=ON >/dev/null
	@$(call cmake_build,$(TSAN_BUILD))
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
		ctest --output-on-failure -j $(JOBS) -L threads

# Short runs of both programs under valgrind memcheck: no leak, no invalid access,
# no use of uninitialised memory (the tests labelled "valgrind").
memcheck: build-tests
	@cd $(BUILD) && ctest --output-on-failure -L valgrind

# The libFuzzer targets of the decimal library (clang, with ASan and UBSan), in a
# build of their own.
fuzz-build: setup
	@cmake -S tests/fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@$(call cmake_build,$(FUZZ_BUILD))

# Runs every fuzz target for FUZZ_SECONDS seconds from its saved corpus; fails on
# the first fault, leaving the reproducer in $(FUZZ_BUILD)/artifacts/.
fuzz: fuzz-build
	@bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Adds what the last fuzz run found, as far as it reaches new edges, to the
# saved corpus in tests/fuzz/corpus/.
fuzz-merge: fuzz-build
	@bash scripts/fuzz-merge.sh $(FUZZ_BUILD)

# Every benchmark, run in a scratch folder (the harness's decimal code appends to
# log_zero.txt in its working folder) that is removed afterwards.
bench: build-tests
	@$(call cmake_build,$(BUILD),--target benchmarks)
	@bash scripts/run-benchmarks.sh $(BUILD)/bench

# Pellinor's whole run, on all processors and on one, against the baseline
# of the bare exact iteration and the write floor (bench/ratio.sh): interleaved
# rounds, medians and three ratios (ROUNDS=5, BENCH_CPU=0 for the pinned runs).
bench-ratio: build-tests
	@$(call cmake_build,$(BUILD),--target benchmarks)
	@ROUNDS=$(ROUNDS) BENCH_CPU=$(BENCH_CPU) bash bench/ratio.sh $(BUILD)

windows: setup-run
	@deps=$(win_deps) && $(win_configure)
	@$(call cmake_build,$(WIN_BUILD),--target Pellinor Quorvane)
	@bash scripts/windows-dist.sh $(WIN_BUILD) $(WIN_DIST)

# The unit suites under Wine, then the programs' whole outputs against the Linux
# build's, then the window on a private Xvfb (scripts/windows-test.sh).
test-windows: setup windows build-tests
	@$(call cmake_build,$(WIN_BUILD))
	@bash scripts/windows-test.sh $(WIN_BUILD) $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
