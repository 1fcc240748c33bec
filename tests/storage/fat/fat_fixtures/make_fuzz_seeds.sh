#!/usr/bin/env bash
# Makes the seed inputs of the FAT fuzz targets with mkfs.fat and mtools:
#   fuzz/corpus/fat_mount/  small whole card images (FAT12, with and without a partition
#                           table) holding files, folders and long names;
#   fuzz/corpus/fat_dir/    directory clusters (4 KiB) written by mtools.
# Run from anywhere; rewrites the seed files in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
export MTOOLS_SKIP_CHECK=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src/Nested"
printf 'hello' >"$work/src/HELLO.TXT"
printf 'a long name' >"$work/src/A long file name.txt"
head -c 3000 /dev/zero | tr '\0' 'z' >"$work/src/Nested/Inner data.bin"
printf 'umlaut' >"$work/src/Grüße.txt"

mount_dir=$root/fuzz/corpus/fat_mount
dir_dir=$root/fuzz/corpus/fat_dir
mkdir -p "$mount_dir" "$dir_dir"

# A bare FAT12 volume of 64 KiB.
mkfs.fat -C -F 12 -n SEED --invariant "$work/plain.img" 64 >/dev/null
(cd "$work/src" && mcopy -s -i "$work/plain.img" ./* ::)
cp "$work/plain.img" "$mount_dir/fat12_plain.img"

# The same behind a partition table starting at sector 0.
mkfs.fat -C -F 12 --mbr=y --invariant "$work/mbr.img" 64 >/dev/null
(cd "$work/src" && mcopy -s -i "$work/mbr.img" ./* ::)
cp "$work/mbr.img" "$mount_dir/fat12_mbr.img"

# Directory clusters: a folder made first takes cluster 2, the first data cluster.
mkfs.fat -C -F 12 -s 8 --invariant "$work/dir.img" 1440 >/dev/null
mmd -i "$work/dir.img" ::D
(cd "$work/src" && mcopy -s -i "$work/dir.img" ./* ::D)
for i in $(seq 1 12); do printf 'x' >"$work/f$i"; mcopy -i "$work/dir.img" "$work/f$i" "::D/Sonar log number $i.slg"; done
field() { od -An -tu"$2" -j"$1" -N"$2" "$work/dir.img" | tr -d ' '; }
reserved=$(field 14 2)
fats=$(field 16 1)
rootEntries=$(field 17 2)
fatSectors=$(field 22 2)
dataStart=$((reserved + fats * fatSectors + (rootEntries * 32 + 511) / 512))
dd if="$work/dir.img" of="$dir_dir/mtools_dir.bin" bs=512 skip="$dataStart" count=8 status=none
# A folder with deleted entries and a long name split across sectors.
mdel -i "$work/dir.img" "::D/Sonar log number 3.slg" "::D/HELLO.TXT"
dd if="$work/dir.img" of="$dir_dir/mtools_dir_deleted.bin" bs=512 skip="$dataStart" count=8 status=none
echo "seeds written to $mount_dir and $dir_dir"
