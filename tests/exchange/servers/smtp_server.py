"""A mail server for the publishing tests: it accepts mail on 127.0.0.1 at a
port of its own choosing, prints "READY <port>" once it listens, and writes
every message it receives to a folder as one JSON file (the envelope, the
session, the decoded headers and the decoded parts), and every connection as a
line of connections.txt. It runs until it is terminated.

Options: --dir FOLDER (required); --auth USER:PASSWORD to require a login;
--tls CERT KEY to offer STARTTLS; --require-tls to refuse mail and logins
before STARTTLS; --reject-rcpt ADDRESS to refuse that recipient."""

import argparse
import asyncio
import email
import email.header
import email.policy
import json
import os
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--auth")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--require-tls", action="store_true")
    parser.add_argument("--reject-rcpt", action="append", default=[])
    return parser.parse_args()


def write_json(folder, name, record):
    temporary = os.path.join(folder, "." + name + ".tmp")
    with open(temporary, "w", encoding="utf-8") as out:
        json.dump(record, out, ensure_ascii=False, indent=1)
    os.replace(temporary, os.path.join(folder, name))


def describe_parts(message):
    parts = []
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        charset = part.get_content_charset() or "ascii"
        parts.append({
            "content_type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "transfer_encoding": part.get("Content-Transfer-Encoding"),
            "filename": part.get_filename(),
            "text": payload.decode(charset, errors="replace"),
        })
    return parts


class Recorder:
    def __init__(self, folder, rejected):
        self.folder = folder
        self.rejected = set(rejected)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.rejected:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        raw = envelope.original_content or b""
        message = email.message_from_bytes(raw, policy=email.policy.default)
        # Header values as sent (unfolded), the subject decoded.
        plain = email.message_from_bytes(raw, policy=email.policy.compat32)
        headers = {}
        for key in ("From", "Sender", "Reply-To", "To", "Cc", "Bcc", "Date",
                    "MIME-Version", "Content-Type", "Content-Transfer-Encoding", "Message-ID"):
            if key in plain:
                headers[key] = " ".join(plain[key].split("\r\n"))
        if "Subject" in plain:
            headers["Subject"] = str(email.header.make_header(email.header.decode_header(plain["Subject"])))
        login = session.auth_data.login if session.authenticated else None
        record = {
            "index": self.count,
            "peer_port": session.peer[1],
            "tls": session.ssl is not None,
            "login": login.decode("utf-8", "replace") if isinstance(login, bytes) else login,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": headers,
            "parts": describe_parts(message),
            "raw": raw.decode("utf-8", "replace"),
        }
        write_json(self.folder, "msg-%03d.json" % self.count, record)
        return "250 Message accepted for delivery"


class RecordingSMTP(SMTP):
    folder = None

    def connection_made(self, transport):
        peer = transport.get_extra_info("peername")
        with open(os.path.join(self.folder, "connections.txt"), "a", encoding="utf-8") as out:
            out.write("%s\n" % peer[1])
        super().connection_made(transport)


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)
    return authenticate


async def main():
    args = parse_args()
    os.makedirs(args.dir, exist_ok=True)
    RecordingSMTP.folder = args.dir
    handler = Recorder(args.dir, args.reject_rcpt)
    options = {"hostname": "tarvo-test-smtp", "timeout": 30}
    if args.tls:
        import ssl
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])
        options["tls_context"] = context
        options["require_starttls"] = args.require_tls
    if args.auth:
        user, password = args.auth.split(":", 1)
        options["authenticator"] = make_authenticator(user, password)
        options["auth_required"] = True
        options["auth_require_tls"] = args.require_tls
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: RecordingSMTP(handler, **options), "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
