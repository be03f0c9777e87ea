#!/usr/bin/env bash
# Reruns the generators of the committed forms and pictures in place and
# fails when forms/ or resources/ then differ from what is committed: a hand
# edit of a generated file would be lost at the next regeneration. Installs
# what the generators need first.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing git python3 imagemagick fonts-wqy-microhei fonts-dejavu-core
cd "$ROOT"

# Ends the check, naming the files, when forms/ or resources/ differ from
# what is committed: $1 says what that means, $2 what to do.
refuse_changes() {
    local changed
    changed=$(git status --porcelain --untracked-files=all -- forms resources)
    [ -z "$changed" ] && return 0
    echo "check_generated: $1" >&2
    echo "$changed" >&2
    echo "$2" >&2
    exit 1
}

# The generators overwrite these folders: work not yet committed there would be lost.
refuse_changes "forms/ or resources/ hold changes that are not committed:" \
    "Commit or stash them first; the generators would overwrite them."

# The pictures as committed, drawn with the default face.
unset LUMORA_IMAGE_FONT
for generator in scripts/make_*_form*.py; do
    python3 "$generator"
done
bash scripts/make_images.sh

refuse_changes "these files differ from what scripts/make_* write:" \
    "Change the generator instead, rerun it and commit its output (git diff shows the difference)."
echo "check_generated: forms/ and resources/ are as the generators write them"
