#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into DIR/<target>, one folder
per target (config, number, database, year_list, rule_file, shell,
ansi_screen, board_codes, zip). Some
seeds hold CR, NUL and Ctrl-Z bytes, so they are made here rather than kept
in the repository. Then, for example:

    python3 fuzz/make_seeds.py /tmp/corpus
    build-fuzz/config_fuzz -max_total_time=60 /tmp/corpus/config
"""
import io
import os
import struct
import sys
import zipfile


def record(name, screen, state, rule, month, a=0, b=0, c=0):
    return (name.ljust(30).encode() + screen.ljust(12).encode() +
            struct.pack('<Hhhhhhh', 0, state, rule, month, a, b, c))


class _Unseekable(io.RawIOBase):
    """A stream zipfile cannot seek back in: it writes descriptors."""

    def __init__(self):
        super().__init__()
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def zip_seed(compression=zipfile.ZIP_DEFLATED, zip64=False, unseekable=False, flags=0):
    """An archive of three members, the last one made as the arguments say."""
    sink = _Unseekable() if unseekable else io.BytesIO()
    with zipfile.ZipFile(sink, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('screens/Xmas.Ans', b'\x1b[31mtree\x1a' * 20)
        archive.writestr(zipfile.ZipInfo('EASTER.ASC'), b'egg', zipfile.ZIP_STORED)
        info = zipfile.ZipInfo('NEWYEAR.ANS', (2026, 1, 1, 0, 0, 0))
        info.compress_type = compression
        info.flag_bits |= flags
        with archive.open(info, 'w', force_zip64=zip64) as member:
            member.write(b'happy new year ' * 30)
    return bytes(sink.data) if unseekable else sink.getvalue()


def with_zip64_end(data):
    """The archive with a zip64 end record and locator before its end
    record, whose figures are then all saturated."""
    count, size, offset = struct.unpack('<HII', data[-12:-2])
    zip64 = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, count, count, size, offset)
    locator = struct.pack('<IIQI', 0x07064b50, 0, len(data) - 22, 1)
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return data[:-22] + zip64 + locator + end


def main():
    root = sys.argv[1]
    lines = ['BBS=The Board', 'TARGETFILE1=WELCOME.', 'TARGETFILE3=NEWS',
             'SOURCEPATH=C:\\FESTON', 'TARGETPATH= D:\\BBS', 'SEQUENCE=1 0',
             'LAST=&H1F', 'ARCHIVE=HOLI DAYS.ZIP', 'ANSI=ans', 'ASCII=.Asc',
             'last=2.5E1', 'REM', 'REM']
    # The first byte of a config input sets how many bytes each read gives.
    seeds = {
        'config/basic': b'\x07' + '\r\n'.join(lines).encode() + b'\r\ntail\n\x00\x1amore',
        'config/odd_ends': (b'\x01TARGETFILE1=A\n\rB\r\x00\nLAST=1\r\r' + b'REM\r' * 10 +
                            b'X\n'),
        'number/plain': b'7',
        'number/decimal': b'-12.5D-3',
        'number/hex': b'&Hff',
        'number/octal': b'&O17',
        'number/blanks': b' 1 0 E 2',
        'database/three': (record('New Year', 'NEWYEAR.ANS', 0, 1, 3, 1) +
                           record('Easter', 'EASTER.ANS', 0, 3, 0) +
                           record('Pool', 'POOL.ANS', 1, 4, 0) + b'\x01' * 20),
    }
    # Damaged databases: every command of feston-dat must say what is wrong
    # with them and never fault.
    sound = seeds['database/three'][:3 * 56]
    noise = bytes((n * 167 + 13) % 256 for n in range(300))
    damaged = {
        'empty': b'',
        'short': sound[:20],
        'partial_record': sound + b'xy',
        'count_above': record('Welcome', 'W.ANS', 0, 0, 9),
        'count_zero': record('Welcome', 'W.ANS', 0, 0, 0),
        'count_negative': record('Welcome', 'W.ANS', 0, 0, -3) + sound,
        'count_huge': record('Welcome', 'W.ANS', 0, 4, 30000) + sound,
        'noise': noise,
    }
    for name, data in damaged.items():
        seeds['database/damaged_' + name] = data
        if data:
            seeds['rule_file/damaged_' + name] = data
    # year_list: two bytes of year, then FESTON.DAT. Records 74 and 225 take
    # the two computed days when they are feasts.
    full = [record('Default', 'WELCOME.ANS', 0, 4, 230)]
    for n in range(2, 231):
        full.append(record('Day %d' % n, 'D%d.ANS' % n, 0, 1 + n % 2, 1 + n % 12,
                           n % 31, n % 5 + 1, n % 3 - 1))
    full[73] = record('Friday 13th', 'F13.ANS', 0, 3, 0)
    full[224] = record('Admin', 'ADMIN.ANS', 0, 3, 0)
    full[9] = record('Easter', 'EASTER.ANS', 0, 3, 0)
    full[10] = record('Month zero', 'ZERO.ANS', 0, 2, 0, 1, 1)
    seeds.update({
        'year_list/table_year': struct.pack('<H', 1996) + seeds['database/three'],
        'year_list/computed_year': struct.pack('<H', 2026) + b''.join(full),
        'year_list/no_feasts': struct.pack('<H', 1850) + b''.join(full[:10]),
    })
    # The later rule types, with words in and out of range.
    world = [record('Default', 'WELCOME.ANS', 0, 0, 15),
             record('Easter Monday', 'E.ANS', 0, 5, 1, 0, 1),
             record('Orthodox', 'O.ANS', 0, 5, 2, 0, -300),
             record('Election', 'V.ANS', 0, 6, 11, 2, 0, 5),
             record('Victoria', 'V.ANS', 0, 6, 5, 24, 0, -4),
             record('Tevet', 'T.ANS', 0, 7, 10, 10, 2),
             record('Purim', 'P.ANS', 0, 7, 13, 14),
             record('Muharram', 'M.ANS', 0, 8, 1, 1),
             record('Eid', 'E.ANS', 0, 8, 12, 30, -400),
             record('Christmas', 'C.ANS', 0, 9, 12, 25),
             record('Once', 'O.ANS', 0, 10, 12, 31, 1, 2027),
             record('Substitute', 'S.ANS', 0, 11, 1, 1, 0, 1),
             record('Bad month', 'B.ANS', 0, 7, 14, 1),
             record('Far day', 'F.ANS', 0, 6, 2, 32000, 32000, 3),
             record('Bad code', 'B.ANS', 0, 11, 12, 25, 0, 6)]
    # The types dated by the sky, in and out of their years and ranges.
    sky = [record('Default', 'WELCOME.ANS', 0, 0, 9),
           record('New Year', 'LNY.ANS', 0, 12, 1, 1),
           record('Eve', 'EVE.ANS', 0, 12, 1, 1, -1, 1),
           record('Leap', 'LEAP.ANS', 0, 12, 106, 1, 0, 2),
           record('Qingming', 'Q.ANS', 0, 13, 5, 0),
           record('Equinox', 'EQ.ANS', 0, 13, 16, 0, 400, 3),
           record('Nowruz', 'N.ANS', 0, 14, 1, 1),
           record('Far', 'F.ANS', 0, 14, 12, 31, -500),
           record('Bad', 'B.ANS', 0, 12, 113, 1, 0, 3)]
    seeds.update({
        'year_list/sky_2025': struct.pack('<H', 2025) + b''.join(sky),
        'year_list/sky_1900': struct.pack('<H', 1900) + b''.join(sky),
        'year_list/sky_2101': struct.pack('<H', 2101) + b''.join(sky),
    })
    seeds.update({
        'year_list/world_2008': struct.pack('<H', 2008) + b''.join(world),
        'year_list/world_1583': struct.pack('<H', 1583) + b''.join(world),
        'year_list/world_4100': struct.pack('<H', 4100) + b''.join(world),
    })
    # Days off in lieu, year ranges and moved dates, meeting at the year's ends.
    linked = [record('Default', 'WELCOME.ANS', 0, 0, 16),
              record('New Year', 'NY.ANS', 0, 1, 1, 1),
              record('New Year off', 'NY.ANS', 0, 15, 2, 6, 2),
              record('Christmas', 'C.ANS', 0, 1, 12, 25),
              record('Boxing', 'B.ANS', 0, 1, 12, 26),
              record('Christmas off', 'C.ANS', 0, 15, 4, 6, 1),
              record('Boxing off', 'B.ANS', 0, 15, 5, 0, 1, 1),
              record('', '', 0, 16, 2021, 0),
              record('Eve', 'E.ANS', 1, 1, 12, 31),
              record('Eve off', 'E.ANS', 0, 15, 9, 4, 1, 1),
              record('Soberania', 'S.ANS', 0, 17, 11, 20, 0x0003, 0x04EF),
              record('', '', 0, 16, 2018, 2040),
              record('Bad off', 'X.ANS', 0, 15, 900, 127, 3, 2),
              record('', '', 0, 16, 2030, 0),
              record('Pool', 'P.ANS', 0, 4, 0),
              record('', '', 0, 16, 0, 2020)]
    seeds.update({
        'year_list/linked_2021': struct.pack('<H', 2021) + b''.join(linked),
        'year_list/linked_2022': struct.pack('<H', 2022) + b''.join(linked),
        'year_list/linked_1583': struct.pack('<H', 1583) + b''.join(linked),
    })
    # rule_file: the sample board's rules and every form of a line.
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(top, 'examples', 'board', 'holidays.rules'), 'rb') as rules:
        seeds['rule_file/board'] = rules.read()
    seeds['rule_file/forms'] = '\n'.join([
        'default pool | Welcome | W.ANS',
        '12/31 +1 | New Year | NY.ANS', '3/1 -1 | Eve | E.ANS',
        '4th Thursday of November +1 | Black Friday | BF.ANS',
        'last Monday of May | Memorial Day | MEM.ANS', 'first sun in jan | x | x.ans',
        '2nd Friday 10 -3 | x | x.ans', 'good  FRIDAY | GF | GF.ANS',
        'Hanukkah (first day) | x | x.ans', 'Friday the 13th | Unlucky | F13.ANS',
        'late-April Wednesday | Admin | ADM.ANS', 'unused | | ',
        '12/25 | X | X.ANS | off', 'unused | X | X.ANS | on',
        'raw | X | X | type 9 month -2 day-or-weekday 3 offset-or-week 0x10 '
        'weekday-offset -5 state 7',
        'Easter | X | X | month 3 | day-or-weekday 4',
        '12/24 | "Quoted \\x01 name" | "A B.ANS"', '# a comment', '']).encode()
    seeds['rule_file/world_forms'] = '\n'.join([
        'default | Welcome | W.ANS', 'Easter +1 | Easter Monday | EM.ANS',
        'Orthodox Easter -2 | Good Friday | GF.ANS',
        'Tuesday on or after 11/2 | Election Day | VOTE.ANS',
        'Monday on or before 5/24 +1 | Victoria | V.ANS', 'Hebrew 14 Adar II | Purim | P.ANS',
        'Islamic 10 Dhu al-Hijjah -1 | Arafat | A.ANS', 'Julian 12/25 | Christmas | C.ANS',
        'Islamic 1 Shawwal (Umm al-Qura) | Eid | E.ANS',
        'Islamic 10 Dhu al-Hijjah (Turkey) -1 | Arefe | A.ANS',
        'Islamic 1 Shawwal -1 (MABIMS) | Raya eve | R.ANS', 'Islamic 1 Ramadan (Egypt) | R | R.ANS',
        'Islamic 10 Muharram (Iran) | Ashura | A.ANS', 'Islamic 1 Shawwal (Saudi) | Bad | B.ANS',
        '5/15/2027 +1 | Once | O.ANS',
        '12/25 substitute Saturday to Friday, Sunday to Monday | Obs | O.ANS',
        'Easter +1 | X | X | day-or-weekday 3 off', 'include other.rules', '']).encode()
    seeds['rule_file/sky_forms'] = '\n'.join([
        'default | Welcome | W.ANS', 'Chinese 1/1 | Lunar New Year | LNY.ANS',
        'Korean 1/1 -1 | Seollal eve | S.ANS', 'Vietnamese leap 6/1 +2 | Leap | L.ANS',
        'solar term 5 | Qingming | Q.ANS', 'Korean solar term 24 -1 | Term | T.ANS',
        'Japanese September equinox | Autumn | A.ANS', 'December solstice | Dongzhi | D.ANS',
        'Persian 1/13 +1 | Nature Day | N.ANS', 'Persian 1/1 | x | x | weekday-offset 3',
        'Chinese 13/1 | Bad | B.ANS', '']).encode()
    seeds['rule_file/linked_forms'] = '\n'.join([
        'default | Welcome | W.ANS', '12/25 | Christmas Day | XMAS.ANS',
        '12/26 | Boxing Day | BOX.ANS',
        'observed "Christmas Day" Saturday and Sunday | Christmas off | XMAS.ANS',
        'observed Saturday and Sunday | Boxing off | BOX.ANS', 'from 2021',
        'observed Sunday, also when taken, Saturday to the day before | x | x.ans',
        'observed record 300 Friday and Saturday | x | x.ans | off',
        '11/20 moved Tuesday -1, Wednesday -2, Thursday +4, Friday +3 | Soberania | S.ANS',
        'until 2040 | | | weekday-offset 3', 'Friday the 13th | F13 | F.ANS', 'from 2020 until 2030',
        'observed "Nobody" | x | x.ans', 'pool | P | P.ANS', 'from 2021', '']).encode()
    # Taking lines back out: a plain one, one with its years and days off, a
    # day off alone, a name no line has, and one in an unclosed quote.
    seeds['rule_file/without'] = '\n'.join([
        'default | Welcome | W.ANS', '1/1 | New Year | NY.ANS',
        'observed Saturday and Sunday | New Year off | NY.ANS', '6/19 | Juneteenth | J.ANS',
        'from 2021', 'observed Sunday | Juneteenth off | J.ANS', '12/25 | Christmas | X.ANS',
        'without "juneteenth"', 'without "New Year off"', 'observed "Christmas" Sunday | X | X.ANS',
        'without "Christmas"', 'without "Nobody"', 'without "open', 'WITHOUT "New Year"', '']).encode()
    # UTF-8 text, a character code page 437 lacks, and code page 437 bytes.
    seeds['rule_file/utf8'] = ('default | Bienvenue \u2554\u2550\u2557 | W\u00c9.ANS\n'
                               '07/14 | F\u00eate nationale | FETE.ANS\n'
                               '12/31 | Silvester \u20ac | NY.ANS\n').encode('utf-8') + (
                                   b'12/25 | "F\x88te \\x82" | X.ANS\n12/26 | F\x88te | X.ANS\n')
    # shell: command lines on a board with SRC\SCREENS.ZIP, SRC\NOTAZIP.ZIP,
    # SRC\XMAS.ANS, BBS\Logon.Ans and a read-only BBS\LOCKED.ASC.
    seeds.update({
        'shell/del': b'DEL BBS\\LOGON.ANS\ndel bbs\\locked.asc   \nDEL NOTHERE A',
        'shell/copy': (b'COPY SRC\\XMAS.ANS BBS\\LOGON.ANS\ncopy src/xmas.ans NODIR\\X\n'
                       b'COPY\tSRC\\XMAS.ANS\x00.BAK BBS\\LOCKED.ASC'),
        'shell/unzip': (b'PKUNZIP -en SRC\\SCREENS.ZIP XMAS.ANS BBS\\\n'
                        b'PKUNZIP -en src\\screens.zip easter.ans BBS\n'
                        b'PKUNZIP -en SRC\\NOTAZIP.ZIP XMAS.ANS BBS\\\n'
                        b'pkunzip -en SRC\\SCREENS.ZIP ..\\XMAS.ANS BBS'),
        'shell/other': b'ECHO hello\n   \nPKUNZIP -ex A B C\nDEL',
    })
    # ansi_screen: the sample board's screens, and every sequence the
    # interpreter knows, with a SAUCE record asking for iCE colours.
    for folder in ('screens', 'packed'):
        for name in sorted(os.listdir(os.path.join(top, 'examples', 'board', folder))):
            if name.upper().endswith('.ANS'):
                with open(os.path.join(top, 'examples', 'board', folder, name), 'rb') as art:
                    seeds['ansi_screen/' + name.lower()] = art.read()
    sauce = (b'SAUCE00' + b' ' * 83 + b'\0' * 4 + b'\x01\x01' + b'\0' * 9 + b'\x01' +
             b'\0' * 22)
    seeds['ansi_screen/sequences'] = (
        b'\x1b[2J\x1b[1;5;33;44mA\x1b[2A\x1b[3B\x1b[4C\x1b[5D\x1b[10;70H\x1b[s\x1b[u'
        b'\x1b[0J\x1b[1J\x1b[K\x1b[1K\x1b[2K\x1b[7;8m\x1b[?7l' + b'x' * 90 + b'\x1b[?7h\t\x08'
        b'\r\n\x01\x02\x1b]0;t\x07\x1b7\x1b8\x1b[999999B\x1a' + sauce)
    # board_codes: a byte that chooses the kind (0 ANSI, 1 Synchronet, 2 pipe,
    # 3 PCBoard), then every code of that kind the tables know, mixed with
    # ANSI escapes.
    seeds.update({
        'board_codes/synchronet': (
            b'\x01' + b''.join(b'\x01' + bytes([c]) for c in b'KRGYBMCWkrgybmcw01234567HIEN-_') +
            b'x\x01L\x01>\x01<\x01[\x01]\x01A\x01Z\x01D\x01T\x01P\x01Q\x01S\x01,\x01;\x01.'
            b'\x01!\x01)\x01\x05\x01\x83\x01X\x01"NEWS.ASC\r\n@USER@@NAME-L#####@@NODE003@'
            b'@GOTOXY:5,3@@UP:2@@DOWN@@LEFT@@RIGHT:4@@PUSHXY@@POPXY@@CLS@@CRLF@@PAUSE@'
            b'@TYPE:A.ASC@\x1b[1;44mmixed\x01'),
        'board_codes/pipe': (
            b'\x02' + b''.join(b'|%02d' % n for n in range(32)) + b'x|CL|CR|PI|SA|RA|UH|DA|TI'
            b'|[X05|[Y03|[A01|[B02|[C03|[D04|[K|[0|[1|$D10=|$C20|PA|PO|ZZ|32|7'),
        'board_codes/pcboard': (
            b'\x03' + b''.join(b'@X%X%X' % (b, f) for b in range(16) for f in (0, 7, 15)) +
            b'@X00@XFF@CLS@@CLREOL@@POS:40@@USER:20@@FIRST@@DELAY:10@@BOGUS@@x1F@X'),
        'board_codes/ansi': b'\x00\x01R|15@X1F@USER@\x1b[31mplain',
    })
    # zip: a member name, a newline, then the archive.
    seeds.update({
        'zip/deflated': b'xmas.ans\n' + zip_seed(),
        'zip/stored': b'EASTER.ASC\n' + zip_seed(zipfile.ZIP_STORED),
        'zip/zip64': b'NEWYEAR.ANS\n' + with_zip64_end(zip_seed(zip64=True)),
        'zip/descriptor': b'NEWYEAR.ANS\n' + zip_seed(unseekable=True),
        'zip/encrypted': b'NEWYEAR.ANS\n' + zip_seed(flags=1),
        'zip/bzip2': b'NEWYEAR.ANS\n' + zip_seed(zipfile.ZIP_BZIP2),
        'zip/missing': b'HALLOWEEN.ANS\n' + zip_seed(),
        'zip/empty': b'X.ANS\n',
    })
    for name, data in seeds.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as seed:
            seed.write(data)


if __name__ == '__main__':
    main()
