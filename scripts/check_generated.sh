#!/usr/bin/env bash
# Reruns the generators of the committed forms and pictures in place and
# fails when forms/ or resources/ then differ from what is committed: a hand
# edit of a generated file would be lost at the next regeneration. Installs
# what the generators need first.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing git python3 imagemagick fonts-wqy-microhei fonts-dejavu-core
cd "$ROOT"

changes() {
    git status --porcelain --untracked-files=all -- forms resources
}

# The generators overwrite these folders: work not yet committed there would be lost.
pending=$(changes)
if [ -n "$pending" ]; then
    echo "check_generated: forms/ or resources/ hold changes that are not committed:" >&2
    echo "$pending" >&2
    echo "Commit or stash them first; the generators would overwrite them." >&2
    exit 1
fi

# The pictures as committed, drawn with the default face.
unset LUMORA_IMAGE_FONT
for generator in scripts/make_*_form*.py; do
    python3 "$generator"
done
bash scripts/make_images.sh

changed=$(changes)
if [ -n "$changed" ]; then
    echo "check_generated: these files differ from what scripts/make_* write:" >&2
    echo "$changed" >&2
    echo "Change the generator instead, rerun it and commit its output (git diff shows the difference)." >&2
    exit 1
fi
echo "check_generated: forms/ and resources/ are as the generators write them"
