#pragma once
// A social-network answer: the player's id and name, a picture URL, a score
// and a list of friends. The object of "MFBFriendsList" and
// "MFBFBConnectResult".

#include <string>
#include <vector>

#include "engine2d.h"

/// One friend; every field is a text.
struct _TKFriendInfoEntity {
  std::string uid;
  std::string userName;
  std::string pictureUrl;
  std::string score;

  const std::string& getUid() const { return uid; }
  const std::string& getUserName() const { return userName; }
};

class TKFacebookRequestResult : public engine2d::CCObject {
 public:
  /// Autoreleased, every text empty and no friends.
  static TKFacebookRequestResult* create();

  virtual const std::vector<_TKFriendInfoEntity>& getFriendList() const { return m_friendList; }
  virtual void setFriendList(const std::vector<_TKFriendInfoEntity>& list) { m_friendList = list; }
  virtual const std::string& getUserID() const { return m_userID; }
  virtual void setUserID(const std::string& id) { m_userID = id; }
  virtual const std::string& getUserName() const { return m_userName; }
  virtual void setUserName(const std::string& name) { m_userName = name; }
  virtual const std::string& getPictureUrl() const { return m_pictureUrl; }
  virtual void setPictureUrl(const std::string& url) { m_pictureUrl = url; }
  virtual const std::string& getScore() const { return m_score; }
  virtual void setScore(const std::string& score) { m_score = score; }

  /// Appends a friend with these four texts.
  void addFriend(const std::string& uid, const std::string& userName, const std::string& pictureUrl,
                 const std::string& score);

 private:
  std::vector<_TKFriendInfoEntity> m_friendList;
  std::string m_userID;
  std::string m_userName;
  std::string m_pictureUrl;
  std::string m_score;
};
