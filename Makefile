# The two commands: `make run` starts the program in a window, `make test` runs the
# whole test suite. Both install what they need on a fresh Debian 12 machine first.
PACKAGES := cmake ninja-build g++ make pkg-config libsdl2-dev libx11-dev libpng-dev libgtest-dev \
            libbenchmark-dev hershey-fonts-data console-setup-linux xvfb xauth \
            ghostscript imagemagick libtiff-tools xdotool x11-apps python3 netpbm hyperfine hp2xx \
            libjpeg62-turbo-dev libtiff-dev libgif-dev time strace emscripten chromium nodejs
JOBS := $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test test-sanitize bench packages install web serve web-test-tools
# Debian's Emscripten runs its tools on Debian's Node.js modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

packages:
	@sh tools/ensure-packages.sh $(PACKAGES)

build/build.ninja: | packages
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release

# Drive C: of the workshop is a folder of the user's, made on the first run, where its
# drawings and outputs stay through any rebuild (not build/, among CMake's folders).
RUN_FOLDER ?= $(or $(HOME),$(CURDIR))/tessarix-workshop

run: packages build/build.ninja
	cmake --build build --target program_file tessarix_program
	@mkdir -p "$(RUN_FOLDER)"
	cd "$(RUN_FOLDER)" && QMX_DRIVE_C="$(RUN_FOLDER)" "$(CURDIR)/build/QMX_DEMO.EXE"

# The page (build-web/site): the workshop and tessarix compiled by Emscripten, on the
# fonts, drivers and resource block of the native build.
build-web/build.ninja: | packages build/build.ninja
	cmake --build build --target qmx_resource_layout qmx_bitmap_fonts mkres
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_NATIVE_BUILD=$(CURDIR)/build

web: packages build/build.ninja build-web/build.ninja
	cmake --build build --target qmx_resource_layout qmx_bitmap_fonts mkres
	$(EMSCRIPTEN_ENV) cmake --build build-web

# The page on http://127.0.0.1:8000/ for trying it.
serve: web
	node tests/web/serve.mjs build-web/site 8000

# The browser tests' driver (playwright-core, from npm) for Debian's Chromium.
web-test-tools: packages
	@command -v npm > /dev/null || sh tools/ensure-packages.sh npm
	@[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund

test: packages build/build.ninja web web-test-tools
	cmake --build build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: packages
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQMX_SANITIZE=ON
	cmake --build build-sanitize
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

bench: packages build/build.ninja
	cmake --build build --target qmx_bench
	build/bench/qmx_bench

# The workshop, tessarix and its manual page under $(PREFIX) (bin/, share/man/man1/).
install: packages build/build.ninja
	cmake --build build --target program_file tessarix_program
	cmake --install build --prefix $(PREFIX)
