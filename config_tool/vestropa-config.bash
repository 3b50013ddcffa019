# bash completion for vestropa-config
# Installed as /usr/share/bash-completion/completions/vestropa-config.
# The tool answers from its own command table: a line "words" and the words
# to offer, or "files" where a path goes.

_vestropa_config() {
    local answer
    mapfile -t answer < <("${COMP_WORDS[0]}" --complete "$COMP_CWORD" "${COMP_WORDS[@]:1}" 2>/dev/null)
    COMPREPLY=()
    case ${answer[0]-} in
        words) COMPREPLY=("${answer[@]:1}") ;;
        files) mapfile -t COMPREPLY < <(compgen -f -- "${COMP_WORDS[COMP_CWORD]}") ;;
    esac
}
complete -o filenames -F _vestropa_config vestropa-config
