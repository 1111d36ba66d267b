// The parents' area on the home page: its links open only once a grown-up has answered the sum, and
// only in a new tab of the browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  TABLET, nativeTargets, newTouchPage, openGame, passFirstLaunch, siteAndBrowser, startGame, tapAt,
  waitForScene, waitGameTime,
} from './support.mjs';

const shared = siteAndBrowser();

const TO_HOME = 'wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3\n' +
                'tap SkipButton\nwait 0.5\ntap TobuButton\ntap GoButton\nwait 4.8';

test('links open in a new tab only after the parents\' sum', async () => {
  const intro = nativeTargets('wait 5.8\ndrag TermsScrollBar to @1550,150\ntap AcceptButton\ntap Answer2Button\nwait 3');
  const picking = nativeTargets(`${TO_HOME.split('\ntap TobuButton')[0]}`);
  const home = nativeTargets(TO_HOME);
  const gate = nativeTargets(`${TO_HOME}\ntap ParentsButton\nwait 0.5`);
  const links = nativeTargets(`${TO_HOME}\ntap ParentsButton\nwait 0.5\ntap Answer1Button\nwait 0.5`);

  const page = await newTouchPage(shared.browser, TABLET);
  const opened = [];
  page.context().on('page', (tab) => opened.push(tab));
  await page.context().route('https://example.com/**', (route) => route.fulfill({ body: 'parents\' page' }));
  await openGame(page, shared.server.url);
  await startGame(page);
  await passFirstLaunch(page);
  await tapAt(page, intro.get('SkipButton'));
  await waitForScene(page, 'menuselect');
  await tapAt(page, picking.get('TobuButton'));
  await tapAt(page, picking.get('GoButton'));
  await waitForScene(page, 'Home');
  await waitGameTime(page, 3);

  // The gate stands where the links will be: a tap there opens nothing.
  await tapAt(page, home.get('ParentsButton'));
  await waitGameTime(page, 0.5);
  for (const name of ['LinkButton1', 'LinkButton2', 'LinkButton3']) await tapAt(page, links.get(name));
  await page.waitForTimeout(500);
  assert.equal(opened.length, 0);

  // After the answer, a link opens in a tab of its own, on the game's own site only.
  assert.equal(gate.has('Answer1Button'), true);
  await tapAt(page, gate.get('Answer1Button'));
  await waitGameTime(page, 0.5);
  await tapAt(page, links.get('LinkButton1'));
  await page.waitForTimeout(1000);
  assert.equal(opened.length, 1);
  assert.match(opened[0].url(), /^https:\/\/example\.com\//);
  await page.context().close();
});
