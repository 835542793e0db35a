"""A server that misbehaves on purpose, for the failure tests of the mail and
FTP clients: on 127.0.0.1 at a port of its own choosing, prints "READY <port>"
and runs until it is terminated.

--mode silent: accepts connections and never says a word;
--mode close: accepts and closes each connection at once;
--mode hangup: sends GREETING (a protocol greeting line), reads one command
and closes the connection."""

import argparse
import socket
import sys
import threading


def serve(connection, mode, greeting):
    with connection:
        if mode == "close":
            return
        if mode == "silent":
            connection.settimeout(60)
            try:
                while connection.recv(4096):
                    pass
            except OSError:
                pass
            return
        connection.sendall(greeting.encode("ascii") + b"\r\n")
        connection.settimeout(30)
        try:
            connection.recv(4096)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=("silent", "close", "hangup"), required=True)
    parser.add_argument("--greeting", default="220 ready")
    args = parser.parse_args()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("READY %d" % listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, args.mode, args.greeting), daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
