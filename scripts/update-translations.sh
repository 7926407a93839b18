#!/usr/bin/env bash
# Refreshes the English translation, resources/translations/TepoSauna_en.ts, from the program's
# sources (the window description and the code of app/, ui/, remote/, config/ and link/): a new
# text comes in as an unfinished entry, to be filled in with Qt Linguist (linguist6) or in the
# file itself; a text gone from the sources is dropped. The same for the Polish translation,
# resources/translations/TepoSauna_pl.ts, which holds only Qt's own texts of the command line
# (listed in ui/TepoLanguage.cpp). The build turns the files into the compiled-in .qm files.
#
#   scripts/update-translations.sh                    refresh the files in the repository
#   scripts/update-translations.sh OUT.ts [OUT_PL.ts] write the refreshed English translation to
#                                                     OUT.ts (and the Polish one to OUT_PL.ts)
#                                                     instead
#
# LUPDATE names the lupdate program; by default Qt 6's own is used.
set -euo pipefail
cd "$(dirname "$0")/.."
ts=resources/translations/TepoSauna_en.ts
ts_pl=resources/translations/TepoSauna_pl.ts
out="${1:-$ts}"
if [ $# -ge 1 ]; then out_pl="${2:-}"; else out_pl="$ts_pl"; fi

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
if [ -n "$out_pl" ] && [ "$out_pl" != "$ts_pl" ]; then
  cp "$ts_pl" "$out_pl"
fi
# No source locations in the file: moving code then changes nothing in the translation.
set +e
messages="$("$lupdate" -silent -locations none -no-obsolete -source-language pl -target-language en \
  -extensions cpp,h,ui app ui remote config link resources/MainWindow.ui -ts "$out" 2>&1)"
status=$?
if [ "$status" -eq 0 ] && [ -n "$out_pl" ]; then
  messages+="$("$lupdate" -silent -locations none -no-obsolete -source-language en \
    -target-language pl ui/TepoLanguage.cpp -ts "$out_pl" 2>&1)"
  status=$?
fi
set -e
# lupdate of Qt 6.4 loses track of the window's class after an enum with a fixed underlying
# type in MainWindow.h and says so for every tr() in MainWindow.cpp; the texts still land in the
# window's context, so that message is left out.
printf '%s\n' "$messages" |
  grep -v -e 'Qualifying with unknown namespace/class ::TMainWindow' -e '^$' >&2 || true
exit "$status"
