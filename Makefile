# Lasso Ranch — entry points. The work is done by scripts/*.sh and CMake (CMakePresets.json).
#   make play    build the wasm module and the browser client, serve it on http://127.0.0.1:8080/
#                (HOST=0.0.0.0 or ARGS=--lan: serve to a phone on your network; PORT=N;
#                ARGS="--headless ..." runs the headless driver instead)
#   make test    native debug build and its tests, kill -9 trials on its driver, clang asan+ubsan
#                build and its tests, a short run of each fuzz target, WebAssembly build and its
#                tests, then the browser client and its headless-Chromium test
#   make bench   release build, then every benchmark in bench/ (ARGS="..." passes arguments)
#   make bench-compare   the same queries on our engine and on Recast/Detour and Bullet: writes
#                build/bench/compare.json and prints the side-by-side table
#   make fuzz    build the fuzz targets (clang, sanitizers) and run each FUZZ_SECONDS (default 60)
#                (FUZZ=ScriptRunnerFuzz runs one)
#   make crash-trials   N kill -9 trials (default 200) on the release driver writing its save
#   make balance the autopilot plays the game for several seeds (SEEDS="1 2 3", default six) and
#                writes build/balance/report.html and report.json: time per level, catches, idle time
#   make clean   remove build/

SHELL := /bin/bash
ARGS ?=
HOST ?=
PORT ?=
FUZZ_SECONDS ?= 60
FUZZ ?=
N ?= 200
SEEDS ?=

.PHONY: help deps test test-debug test-release test-crash test-asan test-fuzz test-wasm test-web play bench bench-compare fuzz crash-trials balance clean

help:
	@sed -n 's/^#   //p' $(firstword $(MAKEFILE_LIST))
	@echo "single test stages: make test-debug | test-release | test-crash | test-asan | test-fuzz | test-wasm | test-web"

deps:
	@bash scripts/install-deps.sh

test: deps
	@bash scripts/test.sh

test-debug test-release test-crash test-asan test-fuzz test-wasm test-web: deps
	@bash scripts/test.sh $(patsubst test-%,%,$@)

play: deps
	@bash scripts/play.sh $(if $(HOST),--host $(HOST)) $(if $(PORT),--port $(PORT)) $(ARGS)

bench: deps
	@bash scripts/bench.sh $(ARGS)

bench-compare: deps
	@bash scripts/bench-compare.sh $(ARGS)

fuzz: deps
	@bash scripts/fuzz.sh --seconds $(FUZZ_SECONDS) $(FUZZ)

crash-trials: deps
	@bash scripts/crash-trials.sh --build --trials $(N) $(ARGS)

balance: deps
	@$(if $(SEEDS),SEEDS="$(SEEDS)") bash scripts/balance.sh

clean:
	rm -rf build
