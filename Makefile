# Lasso Ranch — entry points. The work is done by scripts/*.sh and CMake (CMakePresets.json).
#   make play    build the release configuration and start the game (ARGS="..." passes arguments)
#   make test    native debug, native asan+ubsan and WebAssembly builds with their tests
#   make bench   release build, then every benchmark in bench/ (ARGS="..." passes arguments)
#   make clean   remove build/

SHELL := /bin/bash
ARGS ?=

.PHONY: help deps test test-debug test-asan test-wasm play bench clean

help:
	@sed -n 's/^#   //p' $(firstword $(MAKEFILE_LIST))
	@echo "single test stages: make test-debug | test-asan | test-wasm"

deps:
	@bash scripts/install-deps.sh

test: deps
	@bash scripts/test.sh

test-debug test-asan test-wasm: deps
	@bash scripts/test.sh $(patsubst test-%,%,$@)

play: deps
	@bash scripts/play.sh $(ARGS)

bench: deps
	@bash scripts/bench.sh $(ARGS)

clean:
	rm -rf build
