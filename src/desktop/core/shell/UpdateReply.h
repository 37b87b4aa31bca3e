// What the update check sends and how it reads the reply.
//
// The request is one plain HTTP/1.1 GET with bare line feeds. The reply is
// read as words split at white space: the first word "Version:" (exact) is
// followed by the newest version's number and two more words, of which the
// second names the download page, relative to the configured base address.
// The page is opened in the browser only when all of it is sound: the
// number a plain decimal above our own major version, the base an http or
// https address ending in "/", and the page a plain relative path (segments
// of letters, digits, ".", "_" and "-", no "." or ".." segment). Otherwise
// the user is asked nothing.
#pragma once

#include <string>

// "GET /versiondemo.html HTTP/1.1\nHost: <host>\n\n": 39 bytes plus the host.
std::string buildUpdateRequest(const std::string& host);

struct UpdateOffer {
    bool ask = false;     // the reply offers a newer version with a page that may be opened
    int version = 0;      // the number after "Version:" when it was one
    std::wstring pageUrl; // base + page, when `ask`
};

UpdateOffer readUpdateReply(const std::wstring& reply, int ourMajor, const std::wstring& downloadBase);

bool isPlainRelativePath(const std::wstring& path);
bool isWebBaseAddress(const std::wstring& base);
