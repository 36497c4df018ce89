#!/usr/bin/env bash
# One command to try Tesouraria: installs what is needed, builds, starts a
# local treasury server with a demo user, loads the demo local database,
# opens the client pointed at that server, and stops the server when the
# client closes.
#
#   bash scripts/run-demo.sh [--xvfb] [--no-build]
#
#   --xvfb      run the client on a virtual screen (xvfb-run), for machines
#               without a display
#   --no-build  skip installing packages and building
#
# Settings (environment):
#   TESOURARIA_DEMO_DIR       demo folder (default ~/.local/share/tesouraria-demo)
#   TESOURARIA_DEMO_PORT      server port on 127.0.0.1 (default 9995)
#   TESOURARIA_DEMO_PASSWORD  password of the demo users "ana", "bruno" and
#                             "carla" (default: made up at the first run and
#                             kept in the demo folder)
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$(pwd)

usar_xvfb=0
construir=1
for arg in "$@"; do
    case "$arg" in
        --xvfb) usar_xvfb=1 ;;
        --no-build) construir=0 ;;
        -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "Opção desconhecida: $arg (use --help)" >&2; exit 2 ;;
    esac
done

demo=${TESOURARIA_DEMO_DIR:-${HOME:-/root}/.local/share/tesouraria-demo}
porta=${TESOURARIA_DEMO_PORT:-9995}
build_dir=${BUILD_DIR:-build}
usuario=ana
# Every demo user of data/usuarios.csv shares the demo password.
usuarios=$(tail -n +2 "$raiz/data/usuarios.csv" | cut -d';' -f1 | tr -d '\r')

if [[ $construir == 1 ]]; then
    bash scripts/install-deps.sh
    cmake -S . -B "$build_dir" -G Ninja >/dev/null
    cmake --build "$build_dir" --target tesouraria tesouraria-server tesouraria-localdb
fi

[[ $build_dir = /* ]] || build_dir=$raiz/$build_dir
cliente=$build_dir/src/app/tesouraria
servidor=$build_dir/server/tesouraria-server
banco_tool=$build_dir/src/localdb/tool/tesouraria-localdb
for exe in "$cliente" "$servidor"; do
    [[ -x $exe ]] || { echo "Não encontrado: $exe (rode sem --no-build)" >&2; exit 1; }
done

# A display is needed before anything is started.
if [[ $usar_xvfb == 0 && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "Não há tela (DISPLAY) para abrir o programa." >&2
    echo "Rode numa sessão gráfica, ou use: bash scripts/run-demo.sh --xvfb" >&2
    exit 1
fi

mkdir -p "$demo"
chmod 700 "$demo"
umask 077

# Qt asks for a private runtime folder; without one it prints a warning.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR=$demo/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
fi

# The demo password: the environment, else the one kept from an earlier run,
# else a new random one.
arquivo_senha=$demo/senha-demo.txt
senha_guardada=""
[[ -f $arquivo_senha ]] && senha_guardada=$(<"$arquivo_senha")
if [[ -n ${TESOURARIA_DEMO_PASSWORD:-} ]]; then
    senha=$TESOURARIA_DEMO_PASSWORD
elif [[ -n $senha_guardada ]]; then
    senha=$senha_guardada
else
    senha=$(head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
fi

banco_servidor=$demo/servidor.db
if [[ -f $banco_servidor && -n $senha_guardada && $senha != "$senha_guardada" ]]; then
    # The users already exist with the old password: change it.
    for u in $usuarios; do
        printf '%s\n' "$senha" | "$servidor" --db "$banco_servidor" user passwd "$u" >/dev/null
    done
fi
printf '%s\n' "$senha" >"$arquivo_senha"

# Nothing else may be answering on the port: the client would talk to it.
if (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; then
    echo "A porta $porta de 127.0.0.1 já está em uso. Encerre o outro programa ou escolha outra porta:" >&2
    echo "  TESOURARIA_DEMO_PORT=9997 bash scripts/run-demo.sh" >&2
    exit 1
fi

# Appended to, so an earlier session's record is kept.
log=$demo/servidor.log
inicio_log=$(stat -c %s "$log" 2>/dev/null || echo 0)
TESOURARIA_DEMO_PASSWORD=$senha "$servidor" --demo --demo-data "$raiz/data" --db "$banco_servidor" \
    --listen 127.0.0.1 --port "$porta" >>"$log" 2>&1 &
pid_servidor=$!
encerra_servidor() {
    if kill -0 "$pid_servidor" 2>/dev/null; then
        kill -TERM "$pid_servidor" 2>/dev/null || true
        wait "$pid_servidor" 2>/dev/null || true
        echo "Servidor encerrado."
    fi
}
trap encerra_servidor EXIT

escutando=false
for _ in $(seq 1 100); do
    if ! kill -0 "$pid_servidor" 2>/dev/null; then
        echo "O servidor não iniciou. Registro ($log):" >&2
        tail -c +$((inicio_log + 1)) "$log" >&2
        exit 1
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; then
        escutando=true
        break
    fi
    sleep 0.2
done
if [ "$escutando" != true ]; then
    # A slow first start still comes up: the login window keeps probing.
    echo "O servidor ainda não abriu a porta $porta depois de 20 segundos; a janela de login tenta até ele" \
        "responder (registro: $log)." >&2
fi

# The local database with the demo chart of accounts, congregations and books.
banco_local=$demo/arquim.sqlite
if [[ ! -f $banco_local && -x $banco_tool ]]; then
    "$banco_tool" --banco "$banco_local" load-demo "$raiz/data" >/dev/null
fi

# The client's settings: written at every run, so they always match this
# server and this folder.
config=$demo/configtes.ini
# Written in Windows-1252, as the program keeps the file.
iconv -f UTF-8 -t WINDOWS-1252 >"$config" <<INI
[Conexao]
servidorPrimario=127.0.0.1
portaPrimaria=$porta
servidorSecundario=127.0.0.1
portaSecundaria=$porta
timeOutSegundos=10
; mantém a conexão viva enquanto o programa fica parado
keepAliveSegundos=60

[BancoLocal]
caminho=$banco_local

[Relatorios]
pasta=$demo/relatorios

[Etiqueta]
impressora=$demo/etiqueta.txt
INI

cat <<TXT

  Tesouraria - demonstração
  Servidor:  127.0.0.1:$porta (registro em $log)
  Usuário:   $usuario (setor 1; bruno e carla são dos setores 2 e 3)
  Senha:     $senha
  Dados:     $demo

TXT

situacao=0
if [[ $usar_xvfb == 1 ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$cliente" --config "$config" || situacao=$?
else
    "$cliente" --config "$config" || situacao=$?
fi
exit "$situacao"
