#!/usr/bin/env bash
# Refreshes the English translation, resources/translations/TepoSauna_en.ts, from the program's
# sources (the window description and the code of app/, ui/, remote/, config/ and link/): a new
# text comes in as an unfinished entry, to be filled in with Qt Linguist (linguist6) or in the
# file itself; a text gone from the sources is dropped. The build turns the file into the compiled-in .qm.
#
#   scripts/update-translations.sh            refresh the file in the repository
#   scripts/update-translations.sh OUT.ts     write the refreshed translation to OUT.ts instead
#
# LUPDATE names the lupdate program; by default Qt 6's own is used.
set -euo pipefail
cd "$(dirname "$0")/.."
ts=resources/translations/TepoSauna_en.ts
out="${1:-$ts}"

lupdate="${LUPDATE:-}"
if [ -z "$lupdate" ]; then
  for bins in "$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || true)" /usr/lib/qt6/bin; do
    if [ -n "$bins" ] && [ -x "$bins/lupdate" ]; then
      lupdate="$bins/lupdate"
      break
    fi
  done
fi
if [ -z "$lupdate" ]; then
  echo "lupdate of Qt 6 not found (Debian: qt6-l10n-tools; or set LUPDATE)" >&2
  exit 1
fi

if [ "$out" != "$ts" ]; then
  cp "$ts" "$out"
fi
# No source locations in the file: moving code then changes nothing in the translation.
set +e
messages="$("$lupdate" -silent -locations none -no-obsolete -source-language pl -target-language en \
  -extensions cpp,h,ui app ui remote config link resources/TepoMainNavigation.ui -ts "$out" 2>&1)"
status=$?
set -e
# lupdate of Qt 6.4 loses track of the window's class after an enum with a fixed underlying
# type in UTepoSauna.h and says so for every tr() in UTepoSauna.cpp; the texts still land in the
# window's context, so that message is left out.
printf '%s\n' "$messages" |
  grep -v -e 'Qualifying with unknown namespace/class ::TTepoMainNavigation' -e '^$' >&2 || true
exit "$status"
