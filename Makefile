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
	cmake --workflow --preset sanitize
	@tools/check-outside-writes.sh build/default build/sanitize

bench: build
	@tools/run-benchmarks.sh

# The Debian package, quillmere_<version>_amd64.deb, in build/default.
package: build
	cmake --build --preset default --target package
