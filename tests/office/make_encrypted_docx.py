"""Makes a password-protected DOCX as Office saves one, for the tests of
the refusal every front end gives it.

  make_encrypted_docx.py OUT.docx [PASSWORD]

A DOCX with a password is no zip archive: it is an OLE compound file
holding the zip encrypted (ECMA-376 agile encryption: AES-256 in CBC,
SHA-512 keys) in the stream EncryptedPackage, described by the XML of the
stream EncryptionInfo. Debian's msoffcrypto-tool (5.0) decrypts such files
but cannot make them, so this writes one with python3-cryptography and a
small compound-file writer (512-byte sectors; the two streams and nothing
else, which is all a reader needs). Decrypting it again with msoffcrypto
gives back the zip, which is how the tests know it is genuine. Costs a
tenth of a second (the key's 100,000 hashes).
"""

import base64
import hashlib
import hmac
import io
import os
import struct
import sys
import zipfile

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

SPIN = 100000
BLOCK_VERIFIER_INPUT = bytes.fromhex("fea7d2763b4b9e79")
BLOCK_VERIFIER_HASH = bytes.fromhex("d7aa0f6d3061344e")
BLOCK_KEY = bytes.fromhex("146e0be7abacd0d6")
BLOCK_HMAC_KEY = bytes.fromhex("5fb2ad010cb9e1f6")
BLOCK_HMAC_VALUE = bytes.fromhex("a0677f02b22c8433")

TEXT = ["The harbour ferry returns to the night timetable",
        "The harbour authority said on Tuesday that the night ferry will run again from April."]


def plain_docx():
    """A DOCX of a title and a paragraph said over, stored uncompressed:
    over 4,096 bytes, the size from which a stream has sectors of its own."""
    body = "".join(f"<w:p><w:r><w:t>{line}</w:t></w:r></w:p>" for line in TEXT[:1] + TEXT[1:] * 40)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Override PartName="/word/document.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.'
                   'main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
                   'org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
                   '.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                   '</Relationships>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.'
                   f'org/wordprocessingml/2006/main"><w:body>{body}</w:body></w:document>')
    return out.getvalue()


def aes_cbc(key, iv, data):
    data += b"\0" * (-len(data) % 16)
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return encryptor.update(data) + encryptor.finalize()


def password_key(password, salt, block):
    digest = hashlib.sha512(salt + password.encode("utf-16-le")).digest()
    for i in range(SPIN):
        digest = hashlib.sha512(struct.pack("<I", i) + digest).digest()
    return hashlib.sha512(digest + block).digest()[:32]


def encrypt(package, password):
    """The EncryptionInfo and EncryptedPackage streams of package."""
    key = os.urandom(32)
    key_salt, password_salt = os.urandom(16), os.urandom(16)
    encrypted = struct.pack("<Q", len(package))
    for n, at in enumerate(range(0, len(package), 4096)):
        iv = hashlib.sha512(key_salt + struct.pack("<I", n)).digest()[:16]
        encrypted += aes_cbc(key, iv, package[at:at + 4096])
    hmac_key = os.urandom(64)
    hmac_value = hmac.new(hmac_key, encrypted, hashlib.sha512).digest()
    verifier = os.urandom(16)

    def b64(data):
        return base64.b64encode(data).decode()

    def block_iv(block):
        return hashlib.sha512(key_salt + block).digest()[:16]

    common = ('saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
              'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512"')
    xml = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
        '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
        'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        f'<keyData {common} saltValue="{b64(key_salt)}"/>'
        f'<dataIntegrity encryptedHmacKey="{b64(aes_cbc(key, block_iv(BLOCK_HMAC_KEY), hmac_key))}" '
        f'encryptedHmacValue="{b64(aes_cbc(key, block_iv(BLOCK_HMAC_VALUE), hmac_value))}"/>'
        '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        f'<p:encryptedKey spinCount="{SPIN}" {common} saltValue="{b64(password_salt)}" '
        'encryptedVerifierHashInput="'
        f'{b64(aes_cbc(password_key(password, password_salt, BLOCK_VERIFIER_INPUT), password_salt, verifier))}" '
        'encryptedVerifierHashValue="'
        f'{b64(aes_cbc(password_key(password, password_salt, BLOCK_VERIFIER_HASH), password_salt, hashlib.sha512(verifier).digest()))}" '
        f'encryptedKeyValue="{b64(aes_cbc(password_key(password, password_salt, BLOCK_KEY), password_salt, key))}"/>'
        '</keyEncryptor></keyEncryptors></encryption>')
    info = struct.pack("<HHI", 4, 4, 0x40) + xml.encode()
    return info, encrypted


END, FREE, FAT_SECTOR, NONE = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF


def compound_file(small_name, small, large_name, large):
    """An OLE compound file (version 3) of two streams: small (under 4,096
    bytes, in the mini stream) and large (in sectors of its own)."""
    assert len(small) < 4096 <= len(large)

    def sectors(data):
        return (len(data) + 511) // 512

    mini = small + b"\0" * (-len(small) % 64)
    mini_fat = [i + 1 for i in range(len(mini) // 64 - 1)] + [END]
    mini_fat_bytes = struct.pack(f"<{len(mini_fat)}I", *mini_fat)
    # Sectors: the FAT, the directory, the mini FAT, the mini stream, large.
    counts = [1, 1, sectors(mini_fat_bytes), sectors(mini), sectors(large)]
    assert sum(counts) <= 128, "one FAT sector covers 128 sectors"
    starts = [sum(counts[:i]) for i in range(len(counts))]
    fat = [FAT_SECTOR]
    for start, count in zip(starts[1:], counts[1:]):
        fat += [start + i + 1 for i in range(count - 1)] + [END]
    fat += [FREE] * (128 - len(fat))

    def entry(name, kind, left, right, child, start, size):
        encoded = name.encode("utf-16-le") + b"\0\0"
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB3I", len(encoded), kind, 1, left, right, child)
                + b"\0" * 36 + struct.pack("<IQ", start, size))

    # Names order by length first: small_name (shorter) is the left child.
    assert len(small_name) < len(large_name)
    directory = (entry("Root Entry", 5, NONE, NONE, 2, starts[3], len(mini))
                 + entry(small_name, 2, NONE, NONE, NONE, 0, len(small))
                 + entry(large_name, 2, 1, NONE, NONE, starts[4], len(large))
                 + entry("", 0, NONE, NONE, NONE, 0, 0))
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, 1, starts[1], 0, 4096, starts[2], counts[2], END, 0)
              + struct.pack("<109I", starts[0], *[FREE] * 108))

    def padded(data):
        return data + b"\0" * (-len(data) % 512)

    return header + b"".join(padded(part) for part in (
        struct.pack("<128I", *fat), directory, mini_fat_bytes, mini, large))


def encrypted_docx(password="quillet"):
    info, package = encrypt(plain_docx(), password)
    return compound_file("EncryptionInfo", info, "EncryptedPackage", package)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(encrypted_docx(*sys.argv[2:3]))
