# Bash completion for tarvo: its commands, each command's options, and the
# category names of the database for --category. Everything is asked of tarvo
# itself ("tarvo help", "tarvo help COMMAND", "tarvo categories"), so commands
# and options added later complete without a change here.
#
# Install: copy to /usr/share/bash-completion/completions/tarvo, or source it
# from ~/.bashrc.

_tarvo_commands()
{
    "$1" help 2>/dev/null | awk '/^Commands:/ { listing = 1; next } listing && /^$/ { exit } listing { print $1 }'
}

_tarvo_options()
{
    "$1" help "$2" 2>/dev/null | awk '/^Options:/ { listing = 1; next } listing && $1 ~ /^--/ { print $1 }'
}

# The database named on the line (an existing file before the other
# arguments), if any; tarvo falls back on its default database otherwise.
_tarvo_database()
{
    local i
    for ((i = 2; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
        -*) ;;
        *)
            if [[ -f "${COMP_WORDS[i]}" ]]; then
                printf '%s\n' "${COMP_WORDS[i]}"
            fi
            return
            ;;
        esac
    done
}

_tarvo()
{
    local tarvo="${COMP_WORDS[0]}"
    local cur="${COMP_WORDS[COMP_CWORD]}"
    local prev="${COMP_WORDS[COMP_CWORD - 1]}"
    local IFS=$'\n'
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$(_tarvo_commands "$tarvo")"$'\n'"--help"$'\n'"--version" -- "$cur"))
        return
    fi
    local command="${COMP_WORDS[1]}"
    if [[ "$command" == help ]]; then
        ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "$(_tarvo_commands "$tarvo")" -- "$cur"))
        return
    fi
    case "$prev" in
    --category)
        local database
        database="$(_tarvo_database)"
        local names
        names="$("$tarvo" categories ${database:+"$database"} 2>/dev/null </dev/null)"
        # Names with blanks come back quoted, ready for the line.
        local name
        for name in $(compgen -W "$names" -- "${cur#[\"\']}"); do
            COMPREPLY+=("$(printf '%q' "$name")")
        done
        return
        ;;
    --password-file)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$(_tarvo_options "$tarvo" "$command")" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}

complete -F _tarvo tarvo
