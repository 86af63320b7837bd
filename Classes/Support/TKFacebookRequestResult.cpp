/*
 * A social-network answer object; addFriend appends one friend record built from the four given
 * texts, leaving the list order as added.
 */
#include "Support/TKFacebookRequestResult.h"

TKFacebookRequestResult* TKFacebookRequestResult::create() {
  TKFacebookRequestResult* result = new TKFacebookRequestResult();
  result->autorelease();
  return result;
}

void TKFacebookRequestResult::addFriend(const std::string& uid, const std::string& userName,
                                        const std::string& pictureUrl, const std::string& score) {
  m_friendList.push_back(_TKFriendInfoEntity{uid, userName, pictureUrl, score});
}
