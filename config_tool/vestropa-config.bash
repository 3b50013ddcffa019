# bash completion for vestropa-config
# Installed as /usr/share/bash-completion/completions/vestropa-config.

_vestropa_config() {
    local current previous command i
    COMPREPLY=()
    current=${COMP_WORDS[COMP_CWORD]}
    previous=${COMP_WORDS[COMP_CWORD - 1]}

    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "explain show check get set encipher decipher --help --version" -- "$current"))
        return
    fi
    command=${COMP_WORDS[1]}

    # A value follows these options: nothing to offer for it.
    case $previous in
        --section | --key | --number) return ;;
    esac

    local options=""
    case $command in
        explain) options="--json --" ;;
        show | check) options="--json" ;;
        get) options="--section --key --number --lookup --json" ;;
        set) options="--section --key --number --lookup --json --dry-run --force --" ;;
        encipher) options="--" ;;
    esac
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$current"))
        return
    fi

    # The first operand of show, check, get and set is the file; explain's
    # arguments are the launcher's, any of which may be a path.
    local operands=0
    for ((i = 2; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --section | --key | --number) ((i++)) ;;
            -*) ;;
            *) ((operands++)) ;;
        esac
    done
    case $command in
        show | check | get | set)
            [ "$operands" -eq 0 ] && COMPREPLY=($(compgen -f -- "$current"))
            ;;
        explain)
            COMPREPLY=($(compgen -f -- "$current"))
            ;;
    esac
}
complete -o filenames -F _vestropa_config vestropa-config
