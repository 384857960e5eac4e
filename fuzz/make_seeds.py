#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into DIR/config, DIR/number and
DIR/database. The seeds hold CR, NUL and Ctrl-Z bytes, so they are made here
rather than kept in the repository. Then, for example:

    python3 fuzz/make_seeds.py /tmp/corpus
    build-fuzz/config_fuzz -max_total_time=60 /tmp/corpus/config
"""
import os
import struct
import sys


def record(name, screen, state, rule, month, a=0, b=0, c=0):
    return (name.ljust(30).encode() + screen.ljust(12).encode() +
            struct.pack('<Hhhhhhh', 0, state, rule, month, a, b, c))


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
    for name, data in seeds.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as seed:
            seed.write(data)


if __name__ == '__main__':
    main()
