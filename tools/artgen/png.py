"""PNG files with the standard library: RGB for opaque surfaces, RGBA for art with transparency."""
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(raw, width, height, channels):
    """Picks per row the filter with the smallest sum of magnitudes: smaller files."""
    stride = width * channels
    out = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        candidates = []
        sub = bytes((row[i] - (row[i - channels] if i >= channels else 0)) & 255 for i in range(stride))
        up = bytes((row[i] - prev[i]) & 255 for i in range(stride))
        paeth = bytes((row[i] - _paeth(row[i - channels] if i >= channels else 0, prev[i],
                                       prev[i - channels] if i >= channels else 0)) & 255 for i in range(stride))
        for kind, data in ((0, row), (1, sub), (2, up), (4, paeth)):
            score = sum(b if b < 128 else 256 - b for b in data)
            candidates.append((score, kind, data))
        _, kind, data = min(candidates, key=lambda c: c[0])
        out.append(kind)
        out += data
        prev = row
    return bytes(out)


def write_png(path, width, height, pixels, channels=4):
    """pixels: flat bytes-like of width*height*channels values, rows from the top."""
    raw = bytes(pixels)
    assert len(raw) == width * height * channels, (path, len(raw), width, height, channels)
    colour_type = {3: 2, 4: 6}[channels]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    body = zlib.compress(_filter_rows(raw, width, height, channels), 9)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", body) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def read_png(path):
    """Reads the PNGs this tool writes (8-bit RGB or RGBA, non-interlaced): (w, h, channels, bytes)."""
    data = open(path, "rb").read()
    pos = 8
    idat = b""
    width = height = channels = 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[ctype]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                row[i] = (row[i] + _paeth(a, b, c)) & 255
        out += row
        prev = row
    return width, height, channels, bytes(out)
