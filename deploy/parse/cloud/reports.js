import { onCreate, textsOf } from './api.js';
import { REPORT_TEXTS } from './schema.js';

onCreate('UserReport', (caller, sent) => ({ ...textsOf(sent, REPORT_TEXTS), fromUserId: caller.objectId }));
