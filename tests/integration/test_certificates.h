// Certificates for TLS test servers, made at run time with OpenSSL: a test
// CA and server certificates it signs (or that sign themselves), written as
// PEM files into a directory the test owns. Nothing secret is committed.
#pragma once

#include <string>

namespace itest {

// The files of one server identity.
struct TlsIdentity {
  std::string certPath;  // the server's certificate (PEM)
  std::string keyPath;   // its private key (PEM)
};

// What a made certificate is like.
enum class CertKind {
  kValid,       // signed by the test CA, for IP 127.0.0.1, valid now
  kSelfSigned,  // for IP 127.0.0.1, signed by its own key
  kExpired,     // signed by the test CA, for 127.0.0.1, expired an hour ago
  kOtherName,   // signed by the test CA, valid now, for other.example only
};

class TestCertificates {
 public:
  // Makes the CA in `directory` (which must exist) as ca.pem.
  explicit TestCertificates(std::string directory);
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  // The CA bundle that trusts every kValid, kExpired and kOtherName server.
  const std::string& caPath() const { return m_caPath; }
  // A new server identity of that kind; files named after `name`.
  TlsIdentity Make(CertKind kind, const std::string& name);

 private:
  struct Ca;
  std::string m_directory;
  std::string m_caPath;
  Ca* m_ca = nullptr;
};

}  // namespace itest
