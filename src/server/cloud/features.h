#pragma once

namespace quimbly::server {

class CloudApi;

// The classes and functions that need nothing but the store; each has the file of its name.

/// `getpersonsc` and `getuserids`.
void addPeopleSearch(CloudApi& api);

/// The class `RecentVesk`, with `getveskesio`, `deleterecentrt` and `deleterecent`.
void addRecentVesks(CloudApi& api);

/// The class `Zezavezod`, with `getgroups`, `changegroup` and `tgaddrequested`.
void addGroups(CloudApi& api);

/// The class `UserReport`.
void addReports(CloudApi& api);

/// The file store for the photos of a vesk, with `deletepic`.
void addVeskPhotos(CloudApi& api);

}  // namespace quimbly::server
