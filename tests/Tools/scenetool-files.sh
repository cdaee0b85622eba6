#!/bin/sh
# How scenetool reads and writes files: an output that is the input is refused, a symbolic link at the
# output is replaced rather than written through, a bitmap past the export's limit is refused before it is
# made, a write past the file-size limit is reported with the temporary removed, failures say why, and
# text from a document reaches the terminal with its control characters escaped.
# Usage: scenetool-files.sh SCENETOOL FIXTURES WORKDIR
set -u
tool=$1
fixtures=$2
work=$3
document=$fixtures/../../DrawPersistence/fixtures/documents/every-kind.json
rm -rf "$work"
mkdir -p "$work"
failed=0

fail() {
    echo "FAILED: $1"
    failed=1
}

# Runs the tool, keeping its exit status in $status and what it printed in $work/out.
run() {
    "$tool" "$@" >"$work/out" 2>&1
    status=$?
}

printed() {
    grep -q -- "$1" "$work/out"
}

# The output named as the input, directly or through a symbolic or hard link, is refused and the input
# left as it was.
cp "$document" "$work/doc.json"
ln -s "$work/doc.json" "$work/link.png"
ln "$work/doc.json" "$work/hard.png"
for case in "render $work/doc.json" "render $work/link.png" "render $work/hard.png" "export $work/link.png" \
    "export $work/hard.png"; do
    set -- $case
    run "$1" "$work/doc.json" "$2"
    [ "$status" = 1 ] && printed "will not write .*: it is the input file" || fail "$case over the input"
    cmp -s "$document" "$work/doc.json" || fail "$case changed the input"
done

# A link at the output is replaced by the image; the file it pointed to stays.
echo keep >"$work/kept"
ln -s "$work/kept" "$work/image.png"
run render "$document" "$work/image.png"
[ "$status" = 0 ] && [ ! -L "$work/image.png" ] && [ "$(cat "$work/kept")" = keep ] ||
    fail "render wrote through a link"

# 8,192 units at scale 3.9 is 31,949 pixels a side: within Cairo's side limit, far past 256 MiB.
run render "$fixtures/square-8192.json" "$work/big.png" --scale 3.9
[ "$status" = 1 ] && printed "would need more than 256 MiB" && [ ! -e "$work/big.png" ] ||
    fail "render of a bitmap past the limit"

# Past the file-size limit the write fails, is reported, and leaves no temporary file behind.
for command in roundtrip render export; do
    rm -rf "$work/limited"
    mkdir "$work/limited"
    case $command in
    roundtrip) out=$work/limited/out.json ;;
    *) out=$work/limited/out.png ;;
    esac
    (
        ulimit -f 1
        "$tool" "$command" "$document" "$out" >"$work/out" 2>&1
    )
    status=$?
    [ "$status" = 1 ] && printed "cannot write .*: File too large; it is unchanged" ||
        fail "$command past the file-size limit (status $status)"
    [ -z "$(ls -A "$work/limited")" ] || fail "$command left $(ls -A "$work/limited") behind"
done

# Failures to read and write say why.
run export "$work/missing.json" "$work/never.png"
[ "$status" = 1 ] && printed "cannot read .*missing.json: No such file or directory" || fail "export of a missing file"
run export "$work" "$work/never.png"
[ "$status" = 1 ] && printed "cannot read .*: not a regular file" || fail "export of a folder"
run export "$document" "$work/no-such-folder/out.png"
[ "$status" = 1 ] && printed "cannot write .*out.png: No such file or directory; it is unchanged" ||
    fail "export into a missing folder"

# Identifiers reach the terminal escaped.
run load "$fixtures/control-characters.json"
escape=$(printf '\033')
bell=$(printf '\007')
if grep -q "$escape\|$bell" "$work/out" || [ "$(tr -cd '\r' <"$work/out" | wc -c)" != 0 ]; then
    fail "load printed control characters"
fi
printed 'id=a\\u001b\[2J\\u0007\\r' || fail "load did not escape the identifier"

[ "$failed" = 0 ] && echo "all cases hold"
exit "$failed"
