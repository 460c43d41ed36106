/*
 * Generates a throwaway PKI with OpenSSL at run time. The constructor makes a P-256 self-signed CA
 * and writes it as ca.pem, and Make produces server identities, each signed either by that CA or
 * by its own key. NewCertificate builds one certificate: validity relative to now, subject name,
 * extensions and signature. WritePem stores certificates and unencrypted keys as PEM. The CA key
 * and certificate live in the heap Ca record until the destructor frees them, while Make frees its
 * own key and certificate after writing the files.
 */
#include "integration/test_certificates.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace itest {
namespace {

EVP_PKEY* NewKey() { return EVP_EC_gen("P-256"); }

// The context names both issuer and subject so that values such as 'hash' and 'keyid:always' can
// be computed from their keys. X509_add_ext stores a copy, so the made extension is freed whether
// or not adding it worked.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) return false;
  const bool added = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

// A certificate for `key`, signed by `issuerKey` as `issuer` (itself when
// null). Valid from `fromSeconds` to `toSeconds` around now.
X509* NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                     bool isCa, const char* altName, long fromSeconds, long toSeconds) {
  // A process-wide counter, so every certificate made here gets a distinct serial number under the
  // same issuer.
  static long serial = 1;
  X509* cert = X509_new();
  // The version value 2 means an X.509 v3 certificate, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
  X509_gmtime_adj(X509_getm_notBefore(cert), fromSeconds);
  X509_gmtime_adj(X509_getm_notAfter(cert), toSeconds);
  // The public key is set before the extensions because the subject key identifier is hashed from
  // it.
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // With no issuer, the certificate names itself as issuer and is later signed with its own key.
  X509* signer = issuer != nullptr ? issuer : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(signer));
  bool ok = AddExtension(cert, signer, NID_basic_constraints,
                         isCa ? "critical,CA:TRUE" : "critical,CA:FALSE") &&
            AddExtension(cert, signer, NID_key_usage,
                         isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
            AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  if (!isCa) {
    ok = ok && AddExtension(cert, signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(cert, signer, NID_subject_alt_name, altName);
  }
  if (issuer != nullptr) {
    ok = ok && AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
  }
  // Any failed step discards the half-built certificate and returns null. The signature uses the
  // issuer's key, or the certificate's own key when it is self-signed.
  if (!ok || X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0) {
    X509_free(cert);
    return nullptr;
  }
  return cert;
}

bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  bool ok = true;
  if (cert != nullptr) ok = PEM_write_X509(file, cert) == 1;
  if (key != nullptr) {
    ok = ok && PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  }
  // The fclose result is checked too, so a failed final flush counts as a failed write.
  return std::fclose(file) == 0 && ok;
}

constexpr long kDay = 24 * 3600;

}  // namespace

struct TestCertificates::Ca {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

TestCertificates::TestCertificates(std::string directory)
    : m_directory(std::move(directory)), m_ca(new Ca) {
  m_caPath = m_directory + "/ca.pem";
  m_ca->key = NewKey();
  m_ca->cert = m_ca->key == nullptr ? nullptr
                                    : NewCertificate(m_ca->key, "Daveriv Test CA", nullptr, nullptr,
                                                     true, nullptr, -kDay, kDay);
  EXPECT_NE(m_ca->cert, nullptr) << "cannot make the test CA";
  EXPECT_TRUE(m_ca->cert != nullptr && WritePem(m_caPath, m_ca->cert, nullptr));
}

TestCertificates::~TestCertificates() {
  X509_free(m_ca->cert);
  EVP_PKEY_free(m_ca->key);
  delete m_ca;
}

TlsIdentity TestCertificates::Make(CertKind kind, const std::string& name) {
  TlsIdentity identity{m_directory + "/" + name + ".pem", m_directory + "/" + name + ".key"};
  EVP_PKEY* key = NewKey();
  const bool selfSigned = kind == CertKind::kSelfSigned;
  const char* altName = kind == CertKind::kOtherName ? "DNS:other.example" : "IP:127.0.0.1";
  // kExpired runs from two days ago to an hour ago; every other kind runs from an hour ago to a
  // day ahead.
  const long from = kind == CertKind::kExpired ? -2 * kDay : -3600;
  const long to = kind == CertKind::kExpired ? -3600 : kDay;
  X509* cert = key == nullptr
                   ? nullptr
                   : NewCertificate(key, "127.0.0.1", selfSigned ? nullptr : m_ca->cert,
                                    selfSigned ? nullptr : m_ca->key, false, altName, from, to);
  EXPECT_NE(cert, nullptr) << "cannot make the certificate " << name;
  EXPECT_TRUE(cert != nullptr && WritePem(identity.certPath, cert, nullptr) &&
              WritePem(identity.keyPath, nullptr, key));
  X509_free(cert);
  EVP_PKEY_free(key);
  return identity;
}

}  // namespace itest
