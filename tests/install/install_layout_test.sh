#!/usr/bin/env bash
# Validates the desktop entry and the metainfo, installs the build into a scratch prefix and
# checks that a desktop would find there everything it needs to list and launch the program.
# Usage: install_layout_test.sh SOURCE_DIR BUILD_DIR CMAKE VERSION
set -euo pipefail
source_dir=$1 build_dir=$2 cmake=$3 version=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Both validators are strict here: a warning is a failure too.
validate() {
    local desktop=$1 metainfo=$2 out
    if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n "$out" ]]; then
        fail "desktop-file-validate: $out"
    fi
    appstreamcli validate --no-net --no-color "$metainfo" >/dev/null 2>&1 ||
        fail "appstreamcli validate $metainfo: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
}

# The entry lists, and the metainfo declares, the same media types, among them the type that
# the shared MIME database gives each file name the program reads.
check_media_types() {
    local problems
    problems=$(python3 - "$1" "$2" <<'PYTHON'
import sys
import xml.etree.ElementTree as ET
desktop, metainfo = sys.argv[1:3]
listed = next(line.split("=", 1)[1].strip().rstrip(";").split(";")
              for line in open(desktop) if line.startswith("MimeType="))
declared = [e.text for e in ET.parse(metainfo).getroot().iter("mediatype")]
if sorted(listed) != sorted(declared):
    print(f"desktop entry lists {listed}, metainfo declares {declared}")
ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
database = ET.parse("/usr/share/mime/packages/freedesktop.org.xml").getroot()
for extension in ("bmp", "png", "ico", "tif", "tiff", "wmf", "emf"):
    types = [t.get("type") for t in database.findall("m:mime-type", ns)
             if any(g.get("pattern") == "*." + extension for g in t.findall("m:glob", ns))]
    if not types or not set(types) & set(listed):
        print(f"no media type of *.{extension} ({types}) in the desktop entry")
PYTHON
    ) || problems="the media type check did not run"
    [[ -z "$problems" ]] || fail "$problems"
}

# Width, height and colour type from a PNG header.
png_header() {
    od -An -tu1 -j16 -N10 "$1" | awk '{
        printf "%d %d %d", (($1 * 256 + $2) * 256 + $3) * 256 + $4,
                           (($5 * 256 + $6) * 256 + $7) * 256 + $8, $10 }'
}

# The application id is the name of the one desktop entry in the packaging folder.
entries=("$source_dir"/packaging/*.desktop)
if [[ ${#entries[@]} -ne 1 || ! -f "${entries[0]}" ]]; then
    echo "FAIL: expected exactly one desktop entry in $source_dir/packaging" >&2
    exit 1
fi
app_id=$(basename "${entries[0]}" .desktop)

validate "$source_dir/packaging/$app_id.desktop" "$source_dir/packaging/$app_id.metainfo.xml"

# The release notes describe the project's version: a new version needs a new entry in each.
newest_entry=$(sed -n '1s/^quillmere (\(.*\)).*/\1/p' "$source_dir/packaging/changelog")
[[ "$newest_entry" == "$version" ]] || fail "the changelog's newest entry is '$newest_entry'"
newest_release=$(grep -m1 -o '<release version="[^"]*"' \
    "$source_dir/packaging/$app_id.metainfo.xml")
[[ "$newest_release" == "<release version=\"$version\"" ]] ||
    fail "the metainfo's newest release is not $version: $newest_release"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install"

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
docs="$prefix/share/doc/quillmere"
for f in "$desktop" "$metainfo" "$docs/copyright" "$docs/changelog.gz" "$docs/README.md.gz" \
    "$prefix/share/man/man1/quillmere.1.gz"; do
    [[ -f "$f" ]] || fail "not installed: ${f#"$prefix"/}"
done
# The README installed is the project's own, whole.
if [[ -f "$docs/README.md.gz" ]]; then
    gzip -dc "$docs/README.md.gz" | cmp -s - "$source_dir/README.md" ||
        fail "share/doc/quillmere/README.md.gz is not README.md"
fi
if [[ -f "$desktop" && -f "$metainfo" ]]; then
    validate "$desktop" "$metainfo"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [[ -x "$prefix/bin/$exec_name" ]] || fail "Exec=$exec_name is not an installed program"
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -qx "Exec=$exec_name %f" "$desktop" || fail "the desktop entry does not pass the file (%f)"
    check_media_types "$desktop" "$metainfo"
fi

# The program finds its metafile reader where it is installed, and starts without the metafile
# libraries and the SVG renderer, which only the reader links.
metafile="$source_dir/tests/support/red-square.wmf"
answer=$(env -u DISPLAY "$prefix/bin/quillmere" --export "$metafile" --offset 0,0 \
    --output "$prefix/metafile.bmp" 2>&1) || fail "the installed program's metafile export: $answer"
linked=$(ldd "$prefix/bin/quillmere" | grep -E 'libwmf|libemf2svg|libuemf|Qt6Svg|libjpeg' || true)
[[ -z "$linked" ]] || fail "the program links what only the metafile reader needs: $linked"

# The example items, each one the committed file.
for item in "$source_dir"/resources/examples/*.bmp; do
    cmp -s "$item" "$prefix/share/quillmere/examples/$(basename "$item")" ||
        fail "example item $(basename "$item") not installed under share/quillmere/examples"
done

# Every size, square, of its stated size, and opaque (RGB, or grey, without alpha).
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [[ ! -f "$icon" ]]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    read -r width height colour_type <<<"$(png_header "$icon")"
    [[ "$width $height" == "$size $size" ]] || fail "${size}x${size} icon is ${width}x${height}"
    [[ "$colour_type" == 2 || "$colour_type" == 0 ]] ||
        fail "${size}x${size} icon has an alpha channel or a palette (colour type $colour_type)"
done

((failures == 0)) && echo "install layout complete"
exit $((failures > 0))
