#!/usr/bin/env python3
"""Passes TCP connections on to one address, holding up what goes either way by a delay and some jitter.

Usage: delay_proxy.py TARGET_HOST:PORT DELAY_MS JITTER_MS [BYTES_PER_SECOND]

Listens on a free loopback port and prints it on a line of its own once it is ready. Each piece of a
connection is held up by DELAY_MS plus up to JITTER_MS more at random, but never passes the piece before
it, as on a real link; the pieces of two connections do overtake each other. With BYTES_PER_SECOND, each
way of a connection passes no more than that, steadily.
"""

import asyncio
import random
import sys


async def relay(reader, writer, delay, jitter, rate):
    loop = asyncio.get_running_loop()
    pieces = asyncio.Queue()
    # Small pieces, so that a slow link passes its bytes steadily rather than in bursts.
    size = min(64 << 10, max(1 << 10, int(rate) // 10)) if rate else 64 << 10

    async def read():
        due = 0.0
        while piece := await reader.read(size):
            due = max(due, loop.time() + (delay + random.uniform(0, jitter)) / 1000)
            if rate:
                due += len(piece) / rate
            pieces.put_nowait((due, piece))
        pieces.put_nowait((max(due, loop.time() + delay / 1000), b""))

    async def write():
        while True:
            due, piece = await pieces.get()
            await asyncio.sleep(max(0.0, due - loop.time()))
            if not piece:
                break
            writer.write(piece)
            await writer.drain()
        if writer.can_write_eof():
            writer.write_eof()

    try:
        await asyncio.gather(read(), write())
    except (ConnectionError, OSError):
        pass


async def main():
    host, port = sys.argv[1].rsplit(":", 1)
    delay, jitter = float(sys.argv[2]), float(sys.argv[3])
    rate = float(sys.argv[4]) if len(sys.argv) > 4 else 0

    async def accept(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(host, int(port))
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(
            relay(client_reader, server_writer, delay, jitter, rate),
            relay(server_reader, client_writer, delay, jitter, rate),
        )
        for writer in (client_writer, server_writer):
            writer.close()

    proxy = await asyncio.start_server(accept, "127.0.0.1", 0)
    print(proxy.sockets[0].getsockname()[1], flush=True)
    async with proxy:
        await proxy.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
