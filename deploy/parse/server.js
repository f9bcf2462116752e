// Before Parse Server, which reads the environment as it loads.
import { settings } from './settings.js';

import { randomUUID } from 'node:crypto';

import express from 'express';
import { ParseServer } from 'parse-server';

import { findStoredSpelling, refuseTakenNames, socialLogin } from './cloud/accounts.js';
import { refuseTheRest } from './cloud/api.js';
import { LARGEST_BODY, readBodies } from './cloud/bodies.js';
import {
  FAILED_LOGINS_PER_ACCOUNT,
  RESET_REQUESTS_PER_SENDER,
  boundResetMails,
  boundSignUps,
  holdOffGuesses,
  refuseWhatCannotBeStored,
  takeTurnsAtHashing,
} from './cloud/limits.js';
import { mailToOutbox } from './cloud/mail.js';
import { fileServer } from './cloud/profile_photos.js';
import { classes, createTables } from './cloud/schema.js';
import { keepPhotosWhileWaiting, photoStore } from './cloud/vesk_photos.js';
import './cloud/groups.js';
import './cloud/people_search.js';
import { guardWaitingRows } from './cloud/recent_vesks.js';
import { boundReports, refuseLongReports } from './cloud/reports.js';

const CLOUD_PATH = '/parse/1';

const parse = new ParseServer({
  appName: 'Quimbly',
  appId: settings.appId,
  restAPIKey: settings.apiKey,
  masterKey: settings.masterKey,
  maintenanceKey: randomUUID(),
  databaseURI: settings.databaseUrl,
  serverURL: `http://${settings.host}:${settings.port}${CLOUD_PATH}`,
  publicServerURL: settings.publicUrl + CLOUD_PATH,
  directAccess: false,

  schema: { definitions: classes },
  // Phones take an id that reads as a number for a social one. At this length that is out of the question.
  objectIdSize: 20,
  requestContextMiddleware: express
    .Router()
    .use(
      refuseTheRest,
      refuseWhatCannotBeStored,
      findStoredSpelling,
      holdOffGuesses,
      boundResetMails,
      boundSignUps,
      refuseTakenNames,
      takeTurnsAtHashing,
    ),
  maxUploadSize: LARGEST_BODY,
  // Another process may have ended a token, so every request asks the database.
  cacheTTL: 1,

  enableAnonymousUsers: false,
  auth: { facebook: { module: socialLogin } },
  emailAdapter: mailToOutbox,
  passwordPolicy: { resetTokenValidityDuration: 60 * 60 },
  accountLockout: { threshold: FAILED_LOGINS_PER_ACCOUNT, duration: 15, unlockOnPasswordReset: true },
  rateLimit: [
    {
      requestPath: '/requestPasswordReset',
      requestMethods: ['POST'],
      requestTimeWindow: 60 * 60 * 1000,
      requestCount: RESET_REQUESTS_PER_SENDER,
    },
  ],

  filesAdapter: photoStore,
  // Files are served by their extension. A trigger turns away those who have not signed in.
  fileUpload: { fileExtensions: ['^jpe?g$'], enableForPublic: true, allowedFileUrlDomains: [] },

  // These would log what phones send: passwords, tokens and who wrote anonymously.
  logLevels: {
    cloudFunctionError: 'silent',
    cloudFunctionSuccess: 'silent',
    triggerAfter: 'silent',
    triggerBeforeError: 'silent',
    triggerBeforeSuccess: 'silent',
  },
  logLevel: 'error',
});

// A proxy in front, on the same machine, names the caller in X-Forwarded-For.
const TRUSTED_PROXY = 'loopback';
parse.app.set('trust proxy', TRUSTED_PROXY);

await parse.start();
await createTables();
await guardWaitingRows();
await keepPhotosWhileWaiting();
await boundReports();
express()
  .set('trust proxy', TRUSTED_PROXY)
  .use(CLOUD_PATH, refuseLongReports, readBodies, parse.app)
  .use(fileServer)
  .listen(settings.port, settings.host, error => {
    if (error) throw error;
    console.log(`Listening on ${settings.host}:${settings.port}`);
  });
