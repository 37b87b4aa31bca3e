# Orvide's two commands (see README.md):
#   make test   installs what is missing, builds and runs every test under Wine
#   make run    installs what is missing, builds and starts the desktop
# `make` alone installs what is missing and builds.
# `make repeat` runs the tests that start Orvide REPEAT times in a row, to find
# the ones that fail only now and then (REPEAT_LABEL= repeats every test).
# `make undo-model` runs the undo model test over SEEDS random command
# sequences (from FIRST_SEED when given) and prints each failing one shrunk.

BUILD_DIR ?= $(CURDIR)/build
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(shell n=$$(nproc); echo $$(( n > 8 ? 8 : n )))
REPEAT ?= 20
REPEAT_LABEL ?= integration
SEEDS ?= 300
FIRST_SEED ?=

.PHONY: all setup configure build test repeat undo-model run clean

all: build

setup:
	@bash scripts/setup.sh "$(BUILD_DIR)"

configure: setup
	@cmake -S . -B "$(BUILD_DIR)" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DORVIDE_DEPS_DIR="$(BUILD_DIR)/deps" >/dev/null

build: configure
	@cmake --build "$(BUILD_DIR)" -j "$(JOBS)" -- --no-print-directory

test: build
	@bash scripts/run-tests.sh "$(BUILD_DIR)" "$(CTEST_JOBS)"

repeat: build
	@bash scripts/run-tests.sh "$(BUILD_DIR)" "$(CTEST_JOBS)" --repeat until-fail:$(REPEAT) \
	    $(if $(REPEAT_LABEL),-L "$(REPEAT_LABEL)")

undo-model: build
	@ORVIDE_UNDO_MODEL_SEEDS=$(SEEDS) ORVIDE_UNDO_MODEL_FIRST_SEED=$(FIRST_SEED) \
	    bash scripts/wine-run.sh --build "$(BUILD_DIR)" "$(BUILD_DIR)/tests-bin/test_desktop_core_undo_model.exe" \
	    --gtest_filter='*Seeded*' --gtest_color=no

run: build
	@bash scripts/run-desktop.sh "$(BUILD_DIR)"

clean:
	rm -rf "$(BUILD_DIR)"
