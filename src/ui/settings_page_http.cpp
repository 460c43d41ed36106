// Page 2 "HTTP" of the settings dialog.
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/settings_pages.h"

// Builds three groups; only the proxy and authentication boxes get handlers, and values move
// between the widgets and the copy only through Fill and Apply.
HttpPage::HttpPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QVBoxLayout(this);

  auto* proxyGroup = new QGroupBox(QStringLiteral("Proxy"), this);
  auto* proxyLayout = new QFormLayout(proxyGroup);
  m_useProxy = MakeCheck(proxyGroup, QStringLiteral("Proxyを使う"), "b_useproxy");
  m_proxyAddress = MakeEdit(proxyGroup, "s_proxyname");
  m_proxyPort = MakeEdit(proxyGroup, "s_proxyname_port");
  m_proxyPort->setMaximumWidth(80);
  proxyLayout->addRow(m_useProxy);
  proxyLayout->addRow(QStringLiteral("使用するProxyサーバのアドレス"), m_proxyAddress);
  proxyLayout->addRow(QStringLiteral("ポート番号"), m_proxyPort);
  layout->addWidget(proxyGroup);

  auto* authGroup = new QGroupBox(QStringLiteral("ユーザ認証"), this);
  auto* authLayout = new QFormLayout(authGroup);
  m_auth = MakeCheck(authGroup, QStringLiteral("ユーザ認証を行う"), "b_Auth");
  m_authName = MakeEdit(authGroup, "s_AuthName");
  m_authUser = MakeEdit(authGroup, "s_AuthUser");
  m_authPass = MakeEdit(authGroup, "s_AuthPass");
  // Password mode only hides the typed characters on screen; Apply reads the text like any other
  // edit.
  m_authPass->setEchoMode(QLineEdit::Password);
  authLayout->addRow(m_auth);
  authLayout->addRow(QStringLiteral("認証名："), m_authName);
  authLayout->addRow(QStringLiteral("ユーザ名："), m_authUser);
  authLayout->addRow(QStringLiteral("パスワード："), m_authPass);
  layout->addWidget(authGroup);

  auto* transferGroup = new QGroupBox(QStringLiteral("通信"), this);
  auto* transferLayout = new QVBoxLayout(transferGroup);
  m_noCertCheck = MakeCheck(transferGroup, QStringLiteral("証明書を検証しない"), "b_NoCertCheck");
  m_compress = MakeCheck(transferGroup, QStringLiteral("圧縮転送を使う"), "b_Compress");
  transferLayout->addWidget(m_noCertCheck);
  transferLayout->addWidget(m_compress);
  layout->addWidget(transferGroup);
  layout->addStretch(1);

  // clicked comes only from the user, not from setChecked, so Fill calls UpdateEnabling itself.
  connect(m_useProxy, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
  connect(m_auth, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });

  Fill();
}

void HttpPage::Fill() {
  // "host:port" is shown in two edits; the last ":" separates them, so an
  // address without a port stays whole.
  const QString proxy = FromCp932(m_copy.s_proxyname);
  // Example: "host:8080" shows "host" and "8080"; "host" shows "host" with an empty port.
  const qsizetype colon = proxy.lastIndexOf(u':');
  if (colon < 0) {
    m_proxyAddress->setText(proxy);
    m_proxyPort->clear();
  } else {
    m_proxyAddress->setText(proxy.left(colon));
    m_proxyPort->setText(proxy.mid(colon + 1));
  }
  m_useProxy->setChecked(m_copy.b_useproxy == 1);
  m_auth->setChecked(m_copy.b_Auth == 1);
  m_authName->setText(FromCp932(m_copy.s_AuthName));
  m_authUser->setText(FromCp932(m_copy.s_AuthUser));
  m_authPass->setText(FromCp932(m_copy.s_AuthPass));
  m_noCertCheck->setChecked(m_copy.b_NoCertCheck == 1);
  m_compress->setChecked(m_copy.b_Compress == 1);
  UpdateEnabling();
}

// Disabled edits are still read, so switching the proxy or authentication off keeps the address
// and credentials in the copy.
void HttpPage::Apply() {
  m_copy.b_useproxy = FlagOf(m_useProxy->isChecked());
  std::string proxy = ToCp932(m_proxyAddress->text());
  const std::string port = ToCp932(m_proxyPort->text());
  // The port is appended only when the address has no colon and the port is non-empty: "host" and
  // "8080" give "host:8080", while an address typed as "host:8080" ignores the port edit.
  if (proxy.find(':') == std::string::npos && !port.empty()) proxy += ":" + port;
  m_copy.s_proxyname = proxy;
  m_copy.b_Auth = FlagOf(m_auth->isChecked());
  m_copy.s_AuthName = ToCp932(m_authName->text());
  m_copy.s_AuthUser = ToCp932(m_authUser->text());
  m_copy.s_AuthPass = ToCp932(m_authPass->text());
  m_copy.b_NoCertCheck = FlagOf(m_noCertCheck->isChecked());
  m_copy.b_Compress = FlagOf(m_compress->isChecked());
}

void HttpPage::UpdateEnabling() {
  // The proxy box governs both proxy edits and the authentication box all three credential edits;
  // the certificate and compression boxes are never disabled here.
  const bool proxy = m_useProxy->isChecked();
  m_proxyAddress->setEnabled(proxy);
  m_proxyPort->setEnabled(proxy);
  const bool auth = m_auth->isChecked();
  m_authName->setEnabled(auth);
  m_authUser->setEnabled(auth);
  m_authPass->setEnabled(auth);
}
