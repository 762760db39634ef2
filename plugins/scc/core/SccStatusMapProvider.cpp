// The machinery of the providers whose client reports the whole working copy's status at once.
#include "plugins/scc/core/SccStatusMapProvider.h"

bool SccStatusMapProvider::setSetting(const char *name, const char *value)
{
    lastMessage.clear();
    const std::string prefix = std::string("Environment/Source Code Control/") + m_words.settingPrefix;
    const std::string key = text(name);
    if (key == prefix + "Executable")
        executablePath = text(value);
    else if (key == prefix + "PreferredUserName")
        preferredUserName = text(value);
    else if (key == prefix + "PreferredUserEmail")
        preferredUserEmail = text(value);
    else
        return false;
    return true;
}

bool SccStatusMapProvider::userIdentity(Credentials &identity)
{
    identity.userName = preferredUserName.empty() ? std::string()
                                                  : preferredUserName + " <" + preferredUserEmail + ">";
    identity.password.clear();
    return true;
}

void SccStatusMapProvider::beginSession(const Credentials &newCredentials, const RepositoryInfo &info)
{
    lastCommand = m_words.loginText;
    lastMessage.clear();
    batchOpen = false;
    batchCommand.clear();
    credentials = newCredentials;
    repository = info;
}

bool SccStatusMapProvider::logout()
{
    lastMessage.clear();
    m_statusMap.clear();
    return true;
}

void SccStatusMapProvider::readAuthor(const std::vector<std::string> &arguments)
{
    m_author = credentials.userName;
    std::vector<std::string> lines;
    if (m_author.empty() && runClient(repository.root, arguments, lines) && lines.size() == 1)
        m_author = lines.front();
    m_author = m_author.substr(0, m_author.find(" <"));
    lastMessage.clear();
}

bool SccStatusMapProvider::fileStatus(const char *path, FileStatusRecord *status)
{
    lastMessage.clear();
    beforeFileStatus();
    if (!status)
        return false;
    *status = FileStatusRecord();
    const auto found = m_statusMap.find(text(path));
    if (found != m_statusMap.end())
        fillStatus(*status, found->second.flags, found->second.statusText.c_str(), "<unknown>", "HEAD",
                   m_author.empty() ? "<unknown>" : m_author.c_str());
    else
        fillStatus(*status, m_words.unlistedFlags, m_words.unlistedStatus);
    return true;
}

bool SccStatusMapProvider::add(const char *path)
{
    return queueCommand("add", {}, path);
}

bool SccStatusMapProvider::revert(const char *path)
{
    return queueCommand(m_words.revertCommand, {}, path);
}

bool SccStatusMapProvider::remove(const char *path)
{
    return queueCommand("rm", {}, path);
}

bool SccStatusMapProvider::commit(const char *path, const char *comment)
{
    std::vector<std::string> options;
    if (!credentials.userName.empty()) {
        options.emplace_back(m_words.authorOption);
        options.push_back(credentials.userName);
    }
    options.emplace_back("-m");
    options.emplace_back(comment ? comment : "<no comment>");
    return queueCommand("commit", options, path);
}

bool SccStatusMapProvider::finish()
{
    if (!batchOpen)
        return true;
    return runBatch("--", true, false);
}
