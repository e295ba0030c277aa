# The two commands: `make run` starts the program in a window, `make test` runs the
# whole test suite. Both install what they need on a fresh Debian 12 machine first:
# `make run` only what building the program takes, `make test` the test tools too.
PROGRAM_PACKAGES := cmake ninja-build g++ make pkg-config libsdl2-dev libx11-dev libpng-dev \
                    libjpeg62-turbo-dev libtiff-dev libgif-dev hershey-fonts-data \
                    console-setup-linux
TEST_PACKAGES := libgtest-dev libbenchmark-dev xvfb xauth ghostscript imagemagick libtiff-tools \
                 xdotool x11-apps python3 netpbm hyperfine hp2xx time strace emscripten \
                 chromium nodejs
PACKAGES := $(PROGRAM_PACKAGES) $(TEST_PACKAGES)
JOBS := $(shell nproc)
PREFIX ?= /usr/local

# build/ is configured once, with Ninja; a build/ configured before (by plain
# `cmake -B build` as well, whatever its generator) is used as it is, with only the
# options of $(1) changed. $(2) are the options of a first configuration.
configure = if [ -f build/CMakeCache.txt ]; then cmake -S . -B build $(1) >/dev/null; \
            else cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release $(2); fi

.PHONY: run test test-sanitize bench packages program-packages install web serve web-test-tools native
# Debian's Emscripten runs its tools on Debian's Node.js modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

packages:
	@sh tools/ensure-packages.sh $(PACKAGES)

program-packages:
	@sh tools/ensure-packages.sh $(PROGRAM_PACKAGES)

# Drive C: of the workshop is a folder of the user's, made on the first run, where its
# drawings and outputs stay through any rebuild (not build/, among CMake's folders).
RUN_FOLDER ?= $(or $(HOME),$(CURDIR))/tessarix-workshop

# A build/ first configured by `make run` has no tests and benchmarks, so it needs
# none of their packages; `make test` adds them.
run: program-packages
	@[ -f build/CMakeCache.txt ] || $(call configure,,-DQMX_BUILD_TESTS=OFF)
	cmake --build build -j $(JOBS) --target program_file tessarix_program
	@mkdir -p "$(RUN_FOLDER)"
	cd "$(RUN_FOLDER)" && QMX_DRIVE_C="$(RUN_FOLDER)" "$(CURDIR)/build/QMX_DEMO.EXE"

# The native build/ as it is, or configured with its tests when there is none.
native: packages
	@[ -f build/CMakeCache.txt ] || $(call configure,,-DQMX_BUILD_TESTS=ON)

# The page (build-web/site): the workshop and tessarix compiled by Emscripten, on the
# fonts, drivers and resource block of the native build.
build-web/build.ninja: | native
	cmake --build build -j $(JOBS) --target qmx_resource_layout qmx_bitmap_fonts mkres
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_NATIVE_BUILD=$(CURDIR)/build

web: native build-web/build.ninja
	cmake --build build -j $(JOBS) --target qmx_resource_layout qmx_bitmap_fonts mkres
	$(EMSCRIPTEN_ENV) cmake --build build-web

# The page on http://127.0.0.1:8000/ for trying it.
serve: web
	node tests/web/serve.mjs build-web/site 8000

# The browser tests' driver (playwright-core, from npm) for Debian's Chromium.
web-test-tools: packages
	@command -v npm > /dev/null || sh tools/ensure-packages.sh npm
	@[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund

test: packages web web-test-tools
	@$(call configure,-DQMX_BUILD_TESTS=ON,-DQMX_BUILD_TESTS=ON)
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: packages
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQMX_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

bench: packages
	@$(call configure,-DQMX_BUILD_TESTS=ON,-DQMX_BUILD_TESTS=ON)
	cmake --build build -j $(JOBS) --target qmx_bench
	build/bench/qmx_bench

# The workshop, tessarix and its manual page under $(PREFIX) (bin/, share/man/man1/).
install: program-packages
	@[ -f build/CMakeCache.txt ] || $(call configure,,-DQMX_BUILD_TESTS=OFF)
	cmake --build build -j $(JOBS) --target program_file tessarix_program
	cmake --install build --prefix $(PREFIX)
