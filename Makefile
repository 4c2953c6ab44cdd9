# The two entry points: `make run` builds and starts the program, `make test` builds and runs every test.
.PHONY: run test deps build bench package

deps:
	@tools/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	@tools/run.sh build/default/bin/quillmere

test: deps
	cmake --workflow --preset default
	cmake --workflow --preset asan
	cmake --workflow --preset fuzz
	@tools/check-outside-writes.sh build/default build/asan build/fuzz

bench: build
	@tools/run-benchmarks.sh

# The Debian package, quillmere_<version>_amd64.deb, in build/default.
package: build
	cmake --build --preset default --target package
