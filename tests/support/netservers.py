#!/usr/bin/env python3
"""Loopback servers for the connection tests of the parameters dialog.

Every mode listens on 127.0.0.1 on a port the system picks and prints
"READY <port>" on one line once it accepts connections; it runs until its
standard input closes or it is killed.

  ftp  <user> <password> <home> [--greet-delay S]
                                     FTP server with one account
  silent                             accepts connections and never answers
  smtp <out> [--tls CERT KEY] [--auth USER PASS] [--greet-delay S]
                                     SMTP server; every message received is
                                     written to <out> (the raw message as sent)

--greet-delay makes the server wait S seconds after accepting a connection
before it sends its greeting (a slow or busy server).
"""
import asyncio
import socket
import sys
import threading


def ready(port):
    print("READY %d" % port, flush=True)


def wait_for_stdin_eof():
    try:
        sys.stdin.read()
    except Exception:
        pass


def run_ftp(user, password, home, greet_delay=0.0):
    import logging
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elw")
    class Handler(FTPHandler):
        def handle(self):
            if greet_delay > 0:
                self.ioloop.call_later(greet_delay, FTPHandler.handle, self)
            else:
                FTPHandler.handle(self)

    handler = Handler
    handler.authorizer = authorizer
    handler.banner = "Test FTP server ready."
    handler.auth_failed_timeout = 0  # no pause after a wrong password
    server = FTPServer(("127.0.0.1", 0), handler)
    ready(server.socket.getsockname()[1])
    threading.Thread(target=lambda: (wait_for_stdin_eof(), server.close_all()), daemon=True).start()
    server.serve_forever(handle_exit=False)


def run_silent():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    ready(s.getsockname()[1])
    held = []

    def accept():
        while True:
            conn, _ = s.accept()
            held.append(conn)  # kept open, never written to

    threading.Thread(target=accept, daemon=True).start()
    wait_for_stdin_eof()


def run_smtp(out, tls, auth, greet_delay=0.0):
    from aiosmtpd.smtp import SMTP, AuthResult

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            with open(out, "ab") as f:
                f.write(b"MAIL FROM: " + envelope.mail_from.encode() + b"\n")
                f.write(b"RCPT TO: " + ",".join(envelope.rcpt_tos).encode() + b"\n")
                f.write(b"TLS: " + (b"yes" if session.ssl else b"no") + b"\n\n")
                data = envelope.original_content or envelope.content
                f.write(data if isinstance(data, bytes) else data.encode())
            return "250 Message accepted"

    context = None
    if tls:
        import ssl
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(tls[0], tls[1])

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = auth is not None and auth_data.login == auth[0].encode() and auth_data.password == auth[1].encode()
        return AuthResult(success=ok)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    class LateSMTP(SMTP):
        async def _handle_client(self):
            if greet_delay > 0:
                await asyncio.sleep(greet_delay)
            await super()._handle_client()

    def factory():
        return LateSMTP(Handler(), hostname="testhost", tls_context=context, require_starttls=False,
                    authenticator=authenticator if auth else None, auth_require_tls=True,
                    decode_data=False)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    ready(server.sockets[0].getsockname()[1])

    def stop():
        wait_for_stdin_eof()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=stop, daemon=True).start()
    loop.run_forever()


def main(argv):
    mode = argv[1]
    greet_delay = 0.0
    if "--greet-delay" in argv:
        i = argv.index("--greet-delay")
        greet_delay = float(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    if mode == "ftp":
        run_ftp(argv[2], argv[3], argv[4], greet_delay)
    elif mode == "silent":
        run_silent()
    elif mode == "smtp":
        out = argv[2]
        tls = auth = None
        rest = argv[3:]
        while rest:
            if rest[0] == "--tls":
                tls, rest = (rest[1], rest[2]), rest[3:]
            elif rest[0] == "--auth":
                auth, rest = (rest[1], rest[2]), rest[3:]
            else:
                raise SystemExit("unknown option " + rest[0])
        run_smtp(out, tls, auth, greet_delay)
    else:
        raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main(sys.argv)
