#!/usr/bin/env bash
# Runs the zuno-cli completion on typed command lines and compares what it
# offers with what it should; needs the bash-completion package.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
completion=${1:-$here/../zuno-cli.bash-completion}
framework=/usr/share/bash-completion/bash_completion
[[ -r $framework ]] || { echo "completion-test: $framework missing (bash-completion)" >&2; exit 1; }
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir notes
touch dopis.txt dopis.txt.kry stary.kry obrazek.png

failures=0
# The typed line ends where the cursor is; the offers are sorted.
check() { # line expected...
  local line=$1
  shift
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zuno_cli zuno-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  if [[ $got != "$want" ]]; then
    echo "completion-test: '$line': got '$got', expected '$want'" >&2
    failures=$((failures + 1))
  fi
}

all_files=(dopis.txt dopis.txt.kry notes obrazek.png stary.kry)
check 'zuno-cli ' encrypt decrypt upgrade keygen --help --version
check 'zuno-cli de' decrypt
check 'zuno-cli --v' --version
check 'zuno-cli encrypt --' --password-file --output --quiet --help --format --work-factor --armor \
  --recipient --recipients-file
check 'zuno-cli decrypt --' --password-file --output --quiet --help --identity
check 'zuno-cli upgrade --rem' --remove
check 'zuno-cli upgrade --r' --remove --recipient --recipients-file
check 'zuno-cli encrypt -' --password-file --output -o --quiet -q --help --format --work-factor --armor \
  --recipient -r --recipients-file -R
check 'zuno-cli keygen -' --output -o -y --x25519 --password-file --help
check 'zuno-cli decrypt -i st' stary.kry
check 'zuno-cli encrypt -R do' dopis.txt dopis.txt.kry
check 'zuno-cli encrypt -r '
check 'zuno-cli keygen -y ' "${all_files[@]}"
check 'zuno-cli encrypt --format ' kry age
check 'zuno-cli encrypt --format a' age
check 'zuno-cli encrypt --format=k' kry
check 'zuno-cli encrypt --work-factor 2' 20 21 22
check 'zuno-cli encrypt --password-file st' stary.kry
check 'zuno-cli decrypt -o ob' obrazek.png
check 'zuno-cli encrypt ' "${all_files[@]}"
check 'zuno-cli decrypt dopis.txt ' "${all_files[@]}"
check 'zuno-cli upgrade ' notes dopis.txt.kry stary.kry
check 'zuno-cli encrypt -- -' 
check 'zuno-cli nothing ' 

if ((failures)); then
  echo "completion-test: $failures case(s) failed" >&2
  exit 1
fi
echo "completion-test: all cases as expected"
