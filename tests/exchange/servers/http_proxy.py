"""An HTTP proxy for the publishing tests that tunnels CONNECT requests to
127.0.0.1: it listens on 127.0.0.1 at a port of its own choosing, prints
"READY <port>" and runs until it is terminated. The request line of every
request it receives is appended to requests.txt in --log.

Options: --log FOLDER (required); --auth USER:PASSWORD to answer 407 to every
request that does not carry that login (basic authentication)."""

import argparse
import asyncio
import base64
import os
import sys

HEAD_LIMIT = 16384
IDLE_TIMEOUT = 30


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--auth")
    return parser.parse_args()


async def pipe(reader, writer):
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            writer.write(data)
            await writer.drain()
    except (ConnectionError, OSError):
        pass
    finally:
        writer.close()


async def answer(writer, status, extra=""):
    writer.write(("HTTP/1.1 %s\r\n%sContent-Length: 0\r\nConnection: close\r\n\r\n" % (status, extra)).encode())
    await writer.drain()
    writer.close()


def make_handler(args):
    expected = None
    if args.auth:
        expected = "Basic " + base64.b64encode(args.auth.encode()).decode()

    async def handle(reader, writer):
        try:
            head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), IDLE_TIMEOUT)
        except (asyncio.TimeoutError, asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError):
            writer.close()
            return
        lines = head.decode("latin-1").split("\r\n")
        with open(os.path.join(args.log, "requests.txt"), "a") as out:
            out.write(lines[0] + "\n")
        headers = {}
        for line in lines[1:]:
            if ":" in line:
                name, value = line.split(":", 1)
                headers[name.strip().lower()] = value.strip()
        words = lines[0].split(" ")
        if len(words) != 3 or words[0] != "CONNECT":
            await answer(writer, "405 Method Not Allowed")
            return
        if expected and headers.get("proxy-authorization") != expected:
            await answer(writer, "407 Proxy Authentication Required", 'Proxy-Authenticate: Basic realm="tests"\r\n')
            return
        host, _, port = words[1].rpartition(":")
        # Only the servers of the tests: this is no open proxy.
        if host != "127.0.0.1" or not port.isdigit():
            await answer(writer, "403 Forbidden")
            return
        try:
            upstream_reader, upstream_writer = await asyncio.open_connection(host, int(port))
        except OSError:
            await answer(writer, "502 Bad Gateway")
            return
        writer.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        await writer.drain()
        await asyncio.gather(pipe(reader, upstream_writer), pipe(upstream_reader, writer))

    return handle


async def main():
    args = parse_args()
    os.makedirs(args.log, exist_ok=True)
    server = await asyncio.start_server(make_handler(args), "127.0.0.1", 0, limit=HEAD_LIMIT)
    print("READY %d" % server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
