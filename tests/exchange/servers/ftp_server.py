"""An FTP server for the publishing tests: one user whose home is --root, on
127.0.0.1 at a port of its own choosing; prints "READY <port>" once it listens
and runs until it is terminated. Every command it receives is appended to
commands.txt in --log (the argument of PASS is not written), every connection
to connections.txt.

Options: --root FOLDER, --log FOLDER, --user NAME, --password TEXT (required);
--tls CERT KEY to offer explicit TLS (AUTH TLS) for the control connection;
--refuse FILE: a STOR of a
file name listed in FILE (one a line, read at each STOR) is refused."""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--refuse")
    return parser.parse_args()


def make_handler(args):
    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    class RecordingHandler(base):
        def on_connect(self):
            with open(os.path.join(args.log, "connections.txt"), "a") as out:
                out.write("%s\n" % self.remote_port)

        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ***" if cmd == "PASS" else line
            with open(os.path.join(args.log, "commands.txt"), "a") as out:
                out.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_PROT(self, line):
            # This server drops a protected data connection whose handshake
            # starts before the transfer command (as libcurl's does), so it
            # offers protection of the control connection only.
            if args.tls:
                self.respond("536 PROT P not offered, data stays clear.")
                return
            return super().ftp_PROT(line)

        def ftp_STOR(self, file, mode="w"):
            if args.refuse and os.path.exists(args.refuse):
                with open(args.refuse) as listed:
                    refused = {name.strip() for name in listed if name.strip()}
                if os.path.basename(file) in refused:
                    self.respond("550 Refused by the test.")
                    return
            return super().ftp_STOR(file, mode)

    if args.tls:
        RecordingHandler.certfile = args.tls[0]
        RecordingHandler.keyfile = args.tls[1]
        RecordingHandler.tls_control_required = True
        RecordingHandler.tls_data_required = False
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    RecordingHandler.authorizer = authorizer
    RecordingHandler.timeout = 30
    return RecordingHandler


def main():
    args = parse_args()
    logging.basicConfig(level=logging.WARNING)
    os.makedirs(args.log, exist_ok=True)
    server = FTPServer(("127.0.0.1", 0), make_handler(args))
    print("READY %d" % server.address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.close_all()


if __name__ == "__main__":
    sys.exit(main())
