# bash completion for vestropa-config
# Installed as /usr/share/bash-completion/completions/vestropa-config.

_vestropa_config() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    local i
    # The Windows ANSI code pages --code-page takes.
    local code_pages="874 932 936 949 950 1250 1251 1252 1253 1254 1255 1256 1257 1258 65001"
    COMPREPLY=()

    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "explain show check get set add remove encipher decipher help --help --version" \
            -- "$current")
        return
    fi
    local command=${COMP_WORDS[1]}
    if [ "$command" = help ]; then
        [ "$COMP_CWORD" -eq 2 ] &&
            mapfile -t COMPREPLY < <(compgen -W "explain show check get set add remove encipher decipher" -- "$current")
        return
    fi

    # A value follows these options, as the next word or after "=" (which
    # bash may hand over as a word of its own): nothing to offer for it.
    local valued="--section --key --number --line --wait --code-page"
    case $current in
        --section=* | --key=* | --number=* | --line=* | --wait=*) return ;;
        --code-page=*)
            mapfile -t COMPREPLY < <(compgen -P "--code-page=" -W "$code_pages" -- "${current#--code-page=}")
            return
            ;;
    esac
    if [ "$previous" = --code-page ] || { [ "$previous" = "=" ] && [ "${COMP_WORDS[COMP_CWORD - 2]}" = --code-page ]; }; then
        mapfile -t COMPREPLY < <(compgen -W "$code_pages" -- "$current")
        return
    fi
    [[ " $valued " == *" $previous "* ]] && return
    [ "$previous" = "=" ] && [[ " $valued " == *" ${COMP_WORDS[COMP_CWORD - 2]} "* ]] && return

    # After "--" every word is an operand; before it, count the operands.
    local operands=0 ended=false
    for ((i = 2; i < COMP_CWORD; i++)); do
        if $ended; then
            ((operands++))
            continue
        fi
        case ${COMP_WORDS[i]} in
            --) ended=true ;;
            --section | --key | --number | --line | --wait | --code-page) ((i++)) ;;
            =) ((i++)) ;;
            -*) ;;
            *) ((operands++)) ;;
        esac
    done

    local options=""
    case $command in
        explain) options="--show-secrets --json --utf8 --help --" ;;
        show) options="--json --show-secrets --utf8 --code-page --help" ;;
        check) options="--json --show-secrets --utf8 --help" ;;
        get) options="--section --key --number --line --lookup --json --utf8 --code-page --help" ;;
        set) options="--section --key --number --line --lookup --json --dry-run --force --allow-no-program --break-hard-links --allow-unsafe-path --wait --stdin --allow-empty --show-secrets --utf8 --code-page --help --" ;;
        add) options="--section --key --number --json --dry-run --force --allow-no-program --break-hard-links --allow-unsafe-path --wait --stdin --allow-empty --show-secrets --utf8 --code-page --help --" ;;
        remove) options="--section --key --number --line --lookup --json --dry-run --force --allow-no-program --break-hard-links --allow-unsafe-path --wait --show-secrets --utf8 --code-page --help" ;;
        encipher) options="--stdin --allow-empty --utf8 --help --" ;;
        decipher) options="--quote --utf8 --help" ;;
    esac
    if ! $ended && [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi

    # The first operand of show, check, get, set, add and remove is the file; explain's
    # arguments are the launcher's, any of which may be a path. A file name
    # with blanks is one word (-o filenames quotes it).
    case $command in
        show | check | get | set | add | remove)
            [ "$operands" -eq 0 ] && mapfile -t COMPREPLY < <(compgen -f -- "$current")
            ;;
        explain)
            mapfile -t COMPREPLY < <(compgen -f -- "$current")
            ;;
    esac
}
complete -o filenames -F _vestropa_config vestropa-config
