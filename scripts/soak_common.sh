# Shared by the soak scripts (sourced): the repository, the program they play, their help text.
soak_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# soak_program NAME [BUSDEFENSE]: the program named, else the release build; fails when absent.
soak_program() {
    local program=${2:-$soak_root/build/release/app/busdefense}
    [ -x "$program" ] || { echo "$1: no program at $program (build it first, or name it)" >&2; return 2; }
    echo "$program"
}
# soak_help SCRIPT LAST-LINE: the script's opening comment.
soak_help() { sed -n "2,$2p" "$1" | sed 's/^# \{0,1\}//'; }
