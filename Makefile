# Lasso Ranch — entry points. The work is done by scripts/*.sh and CMake (CMakePresets.json).
#   make play    build the wasm module and the browser client, serve it on http://127.0.0.1:8080/
#                (HOST=0.0.0.0 or ARGS=--lan: serve to a phone on your network; PORT=N;
#                ARGS="--headless ..." runs the headless driver instead)
#   make test    native debug, native asan+ubsan and WebAssembly builds with their tests, then
#                the browser client and its headless-Chromium test
#   make bench   release build, then every benchmark in bench/ (ARGS="..." passes arguments)
#   make clean   remove build/

SHELL := /bin/bash
ARGS ?=
HOST ?=
PORT ?=

.PHONY: help deps test test-debug test-asan test-wasm test-web play bench clean

help:
	@sed -n 's/^#   //p' $(firstword $(MAKEFILE_LIST))
	@echo "single test stages: make test-debug | test-asan | test-wasm | test-web"

deps:
	@bash scripts/install-deps.sh

test: deps
	@bash scripts/test.sh

test-debug test-asan test-wasm test-web: deps
	@bash scripts/test.sh $(patsubst test-%,%,$@)

play: deps
	@bash scripts/play.sh $(if $(HOST),--host $(HOST)) $(if $(PORT),--port $(PORT)) $(ARGS)

bench: deps
	@bash scripts/bench.sh $(ARGS)

clean:
	rm -rf build
