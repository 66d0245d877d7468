// The files a reader cannot read, named with what to do: Word 97 and the
// other binary Office formats (OLE compound files), Office files encrypted
// with a password (an OLE container holding the encrypted package), and
// password-protected OpenDocument files. Found by their signature and the
// names of the streams or the manifest's entries: never parsed further.
// Linear in the file.

#ifndef QUILLET_DOCUMENTS_UNREADABLE_H_
#define QUILLET_DOCUMENTS_UNREADABLE_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillet::documents {

// Whether bytes start with the OLE compound file's signature.
bool IsOleContainer(std::string_view bytes);

// The refusal of an OLE compound file, by what it holds (a Word 97
// document with a password is encrypted):
//   a Word 97 document: save it as DOCX, or convert it with
//   `soffice --headless --convert-to docx`
//   this document is encrypted: open it with its password and save a copy
//   without one
// and the like for Excel and PowerPoint files; a generic one otherwise.
std::string OleRefusal(std::string_view bytes);

// The message for an OpenDocument file whose manifest (META-INF/manifest.xml)
// lists encrypted entries, or nullopt when it lists none.
std::optional<std::string> EncryptedOdfRefusal(std::string_view manifest);

// The message for an EPUB whose META-INF/encryption.xml encrypts content
// (DRM), or nullopt for one that only obfuscates its fonts.
std::optional<std::string> EncryptedEpubRefusal(std::string_view encryption);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_UNREADABLE_H_
