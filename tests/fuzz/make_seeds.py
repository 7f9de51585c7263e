#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into corpus/<target>/: small, valid examples of
what each target reads, from which the fuzzer starts; and into regressions/<target>/ the inputs
of faults found and fixed, which every test run replays. Run it again after changing a script
format. (Crashing inputs found by the fuzzer itself are copied into regressions/ as they are.)

The picture seeds in corpus/jpeg are tiny pictures made with ImageMagick, e.g.
  convert -size 16x12 gradient:red-blue -quality 80 baseline.jpg
  convert -size 24x8 gradient:green-yellow -interlace JPEG -quality 60 progressive.jpg
and regressions/jpeg/*claims_65500_square.jpg are the first two with 65500 x 65500 written into
their frame header."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def sig(even, odd):
    return bytes([even, odd] * 8)


REGISTER, LEAVE, POLL, ROSTER = sig(14, 10), sig(10, 14), sig(15, 10), sig(10, 15)


def msg(signature, seat):
    return signature + seat + b"\0"


def roster(entries, count=None):
    out = ROSTER + struct.pack("<i", len(entries) if count is None else count)
    for seat, handle in entries:
        out += seat + b"\0" + struct.pack("<i", handle)
    return out


def reply(seat, code, text=b""):
    return POLL + seat + bytes([code]) + text


def gbk(text):
    return text.encode("gbk")


def write(target, name, data, kind="corpus"):
    folder = os.path.join(HERE, kind, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- server_read: steps of (kind << 3 | connection); kind 0 peer close, 1 hotkey, 2 failure,
# 3 name choice, 4 tick, 5 double-click, 6 stop (0x80 set) or connect, 7 connect, 8..15 read ---
def read(conn, data):
    if len(data) < 256:
        return bytes([(8 << 3) | conn]) + bytes([len(data)]) + data
    return bytes([0x80 | (8 << 3) | conn]) + struct.pack("<H", len(data)) + data


def connect(*conns):
    return b"".join(bytes([(7 << 3) | conn]) for conn in conns)


def choose(choice):
    return bytes([3 << 3, choice])


def tick(ms):
    return bytes([4 << 3]) + struct.pack("<H", ms)


def hotkey(mode, choice=1, table=None):
    how = mode | (8 if table is not None else 0)
    out = choose(choice) + bytes([(1 << 3), how])
    if table is not None:
        out += struct.pack("<H", len(table)) + table
    return out


def close(conn):
    return bytes([conn])


def fail(conn):
    return bytes([(2 << 3) | conn])


TABLE = gbk("单位一\t简称一\t95\r\n单位二\t\t简称二\t88\r\n'单位\t三'\t简称三\t70\n只有\t两段\r四\t四\t四\n")
write("server_read", "register_poll_leave",
      connect(0) + read(0, msg(REGISTER, b"1")) + hotkey(1) + read(0, msg(POLL, b"1")) + read(0, msg(LEAVE, b"1")))
write("server_read", "result_mode",
      connect(0, 1) + read(0, msg(REGISTER, b"2")) + read(1, msg(REGISTER, b" 3")) + hotkey(2, 0, TABLE) +
      read(0, msg(POLL, b"2")) + read(1, msg(POLL, b"3")) + hotkey(2, 2, TABLE) + read(1, msg(POLL, b"3")))
write("server_read", "bad_seats",
      connect(2, 3, 4) + read(2, msg(REGISTER, b"")) + read(2, msg(REGISTER, b"6")) + read(3, msg(REGISTER, b"$5")) +
      read(3, msg(REGISTER, b"3 ")) + read(4, msg(REGISTER, b"7" * 300)) + read(4, POLL[:15]))
write("server_read", "joined_and_split",
      connect(5) + read(5, msg(REGISTER, b"4") + msg(POLL, b"4") + msg(POLL, b"4")) + read(5, msg(POLL, b"4")[:9]) +
      read(5, msg(POLL, b"4")[9:] + msg(LEAVE, b"4")[:17]) + read(5, b"\0") + close(5))
write("server_read", "same_seat_twice",
      connect(6, 7) + read(6, msg(REGISTER, b"1")) + read(6, msg(REGISTER, b"1")) + read(7, msg(REGISTER, b"1")) +
      read(7, msg(LEAVE, b"1")) + close(6) + hotkey(1) + read(7, msg(POLL, b"1")))
write("server_read", "silence_and_failures",
      connect(0, 1, 2) + read(0, msg(REGISTER, b"1")) + read(1, msg(REGISTER, b"2")) + fail(2) + tick(6000) +
      read(0, msg(POLL, b"1")) + tick(4000) + bytes([0x80 | (6 << 3)]) + connect(3) + tick(60000))
write("server_read", "short_polls", connect(0) + hotkey(1) + read(0, POLL) + read(0, POLL + b"\0") + read(0, POLL + b"x"))

# ---- client_read: a screen, then reads (how byte: bit 0 = two-byte length) -----------------
def cread(data):
    if len(data) < 256:
        return bytes([0]) + bytes([len(data)]) + data
    return bytes([1]) + struct.pack("<H", len(data)) + data


write("client_read", "unit_and_score", bytes([0]) + cread(reply(b"1", 15, gbk("一中,95"))))
write("client_read", "score_alone", bytes([1]) + cread(reply(b"2", 15, b" -1 ,95")))
write("client_read", "splash_then_empty", bytes([2]) + cread(reply(b"1", 10, b"\0")) + cread(reply(b"1", 11, b"\0")))
write("client_read", "quotes_and_fields",
      bytes([3]) + cread(reply(b"1", 15, b"'A,B',95")) + cread(reply(b"1", 15, b"Team's,95")) +
      cread(reply(b"1", 15, b"Team A,,95,x")) + cread(reply(b"1", 15, b",95")) + cread(reply(b"1", 12, b"9")))
write("client_read", "rosters",
      bytes([0]) + cread(roster([(b"1", 7), (b"2", 8)])) + cread(roster([], 0)) +
      cread(roster([(b"x" * 256, 1), (b"3", 9)])) + cread(roster([(b"1", 7)], 0x7FFFFFFF)) + cread(ROSTER + b"\1\0"))
write("client_read", "joined",
      bytes([1]) + cread(roster([(b"1", 7)]) + reply(b"1", 15, b"A,1")) + cread(reply(b"1", 15, b"A,1") + roster([(b"1", 7)])) +
      cread(reply(b"1", 15, b"A,95")[:19]) + cread(b"5"))

# ---- message_stream: read sizes up to a 0, then the stream --------------------------------
STREAM = msg(REGISTER, b"1") + b"garbage" + msg(POLL, b"1") + POLL[:7] + msg(LEAVE, b"1") + msg(POLL, b"2")
write("message_stream", "whole", b"\0" + STREAM)
write("message_stream", "byte_by_byte", b"\1\0" + STREAM)
write("message_stream", "odd_reads", b"\3\x11\x05\0" + STREAM + roster([(b"1", 7)]) + reply(b"1", 15, b"A,9"))
write("message_stream", "cut_message", b"\x10\0" + REGISTER + b"12" + msg(POLL, b"3"))

# ---- unscramble: key choice (two bytes), seed, text ---------------------------------------
def key(k):
    return struct.pack("<H", k - 1000)


write("unscramble", "pairs", key(6284) + b"\x10" + b"3A7F0C21B4")
write("unscramble", "odd_digits", key(5173) + b"\x00" + b"1F2E3")
write("unscramble", "three_digits", key(1234) + b"\xFF" + b"ABC")
write("unscramble", "not_hex", key(9999) + b"\x01" + b"12G4")
write("unscramble", "any_key", b"\x00\x80" + struct.pack("<i", -7) + b"\x05" + b"00FF00FF")
write("unscramble", "plain_text", key(4321) + b"\xFF" + gbk("比分服务"))

# ---- shortcut, colour_text: the text itself -----------------------------------------------
for i, text in enumerate([b"Ctrl+Alt+F5", b"^Q", b"Shift+Shift+A", b"Alt+Q", b"Ctrl+Shift+Alt+S", b"ctrl+",
                          b"Ctrl+Foo", b"F24", b"alt+ctrl+bksp", b"Ctrl+5"]):
    write("shortcut", "text%02d" % i, text)
for i, text in enumerate([b"clRed", b"$00003399", b"0xFF", b"-1", b"  +255", b"$FF00000F", b"clwindowtext",
                          b"#FF0000", b"", b"x7FFFFFFF", b"2147483648", b"clNone"]):
    write("colour_text", "text%02d" % i, text)

# ---- profile_file: names, value (two-byte length), the file as found ----------------------
def profile(pick, value, file):
    return bytes([pick]) + struct.pack("<H", len(value)) + value + file


SETTINGS = gbk("[网络]\r\n服务地址=192.168.1.10\r\n\r\n[设置]\r\n单位字体颜色=clRed\r\n分数字体颜色=$00003399\r\n")
write("profile_file", "replace_value", profile(0x20, b"clBlue", SETTINGS))
write("profile_file", "new_key", profile(0x02, b"127.0.0.1", gbk("[设置]\r\n单位字体颜色=clRed")))
write("profile_file", "no_file", profile(0x13, b"x", b""))
write("profile_file", "odd_lines", profile(0x34, b" 'quoted' ", b"[net]\rADDRESS = \"a b\" \n[NET]\naddress=2\n=\n[\n"))

# ---- result_line: how byte (choice, UTF-8), the file ---------------------------------------
write("result_line", "gbk_table", b"\x00" + TABLE)
write("result_line", "utf8_table", b"\x05" + "\ufeff一中\t一\t95\r\n二中\t二\t88\r\n".encode("utf-8"))
write("result_line", "quotes", b"\x02" + b"\"a\tb\"\tc\td\r\n'lone\tx\ty\n\t\t\tp\t\tq\t\tr\t\t\n")
write("result_line", "zero_and_long", b"\x01" + b"a\tb\t" + b"9" * 5000 + b"\r\nx\0y\tz\tw")

# ---- discovery_datagram: one datagram on UDP 6688 -------------------------------------------
DISCOVERY = b"SCOREBRD\x01"
hall = gbk("一号馆")
write("discovery_datagram", "query", DISCOVERY + b"Q")
write("discovery_datagram", "announcement", DISCOVERY + b"A" + struct.pack(">HQB", 6688, 0x0102030405060708, len(hall)) + hall)
write("discovery_datagram", "announcement_no_hall", DISCOVERY + b"A" + struct.pack(">HQB", 6688, 7, 0))
write("discovery_datagram", "truncated", (DISCOVERY + b"A" + struct.pack(">HQB", 6688, 7, 5) + b"Hall")[:-1])


# ---- web_request: an even byte and a request, or an odd byte and a seat's two texts -------
def web_seat(unit, score):
    return b"\x01" + struct.pack("<H", len(unit)) + unit + struct.pack("<H", len(score)) + score


for name, request in [
        ("index", b"GET / HTTP/1.1\r\nHost: scoreboard:6689\r\nUser-Agent: x\r\n\r\n"),
        ("screen_overlay", b"GET /screen/3?overlay=1 HTTP/1.1\r\nHost: a\r\nConnection: keep-alive\r\n\r\n"),
        ("layout", b"GET /api/layout?w=1920&h=1080 HTTP/1.1\r\n\r\n"),
        ("events_head", b"HEAD /api/events HTTP/1.0\r\n\r\n"),
        ("post_body", b"POST /api/screens HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"),
        ("chunked_get", b"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
        ("folded_header", b"GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n")]:
    write("web_request", name, b"\x00" + request)
write("web_request", "seat_gbk", web_seat(gbk("中文&丂"), b"95"))
write("web_request", "seat_bad_bytes", web_seat(b"\xff\x81\x00\x01\n\r\"\\", b"\x80\x81"))

# ---- regressions: faults found and fixed ---------------------------------------------------
# One connection registered over and over until the seat list was full, and every screen that
# came after was turned away. Now a connection is dropped at its sixth seat.
write("server_read", "registers_over_and_over",
      connect(0, 1, 2) + b"".join(read(0, msg(REGISTER, b"1")) for _ in range(70)) + read(1, msg(REGISTER, b"2")) +
      read(2, msg(REGISTER, b"3") * 12) + hotkey(1) + read(1, msg(POLL, b"2")), "regressions")
# A roster of a thousand five-byte entries cost a screen a whole seat record each.
write("client_read", "roster_of_a_thousand",
      bytes([0]) + cread(roster([(b"", i) for i in range(1000)], 0x7FFFFFFF)), "regressions")
# A layout asked for with a malformed query was answered 400 and the connection kept open; every
# 400 now closes it.
write("web_request", "layout_bad_query_keeps_open", b"\x00GET /api/layout?w=1920&`=1080 HTTP/1.1\r\n\r\n", "regressions")
